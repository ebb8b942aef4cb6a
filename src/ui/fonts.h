#pragma once
// The program's fonts (宋体 for dialogs, Arial for lists) with explicit CJK fallbacks:
// without a named Chinese family, Qt may pick Japanese glyph shapes or none at all.

#include <QFont>

namespace mocheng::ui {

// 宋体 at a point size, as the dialogs use it.
QFont songtiFont(int pointSize, bool bold = false);

// Arial at a pixel height (the list fonts are given by height), Chinese from a CJK family.
QFont arialFont(int pixelHeight);

} // namespace mocheng::ui
