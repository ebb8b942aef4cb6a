#pragma once
// The windows were laid out in dialog units of a 9-point 宋体 dialog font, whose base
// units are 6 × 12 pixels at 96 dpi: one unit is 1.5 pixels both ways. Conversion rounds
// half away from zero, as the platform's MulDiv does.

#include <QRect>

namespace mocheng::ui {

constexpr int dluX(int units) { return (units * 6 + (units >= 0 ? 2 : -2)) / 4; }
constexpr int dluY(int units) { return (units * 12 + (units >= 0 ? 4 : -4)) / 8; }

// A control rectangle given as left, top, width, height in dialog units.
constexpr QRect dluRect(int x, int y, int w, int h) { return QRect(dluX(x), dluY(y), dluX(w), dluY(h)); }

} // namespace mocheng::ui
