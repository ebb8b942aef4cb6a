#pragma once
// Texts made safe to show on a terminal or in a one-line message: control characters (C0,
// DEL and C1) would otherwise move the cursor, ring the bell or start an escape sequence
// that a data file or a source line chose. Each becomes a visible escape: \x1b for C0 and
// DEL, \u009b for C1. Other characters, backslashes included, stay as they are.

#include <cstddef>
#include <string>
#include <string_view>

namespace mocheng::text {

// A data text (GB bytes) as shown: converted to UTF-8 (bad bytes as U+FFFD), then every
// control escaped. Escaping after the conversion sees the characters the terminal would see,
// however the bytes of a damaged text fall into characters.
std::string toShownUtf8(std::string_view gb);
// The same, appended to `out` (a table of thousands of cells keeps one buffer).
void appendShownUtf8(std::string& out, std::string_view gb);

// Columns of a shown text in a fixed-pitch font: one for ASCII, two for every other
// character, as for the two-byte characters of the data texts.
int shownWidth(std::string_view utf8);

// UTF-8 in (for texts typed by the user or read from a source file), the same with every
// control escaped; bytes that are not UTF-8 become \xNN.
std::string escapeControlsUtf8(std::string_view utf8);

// For error lines: `utf8` escaped as above and cut after `maxCharacters` characters with
// "...", so that a long cell does not flood the line.
std::string cutPrefix(std::string_view utf8, std::size_t maxCharacters = 40);

// For error lines: `utf8` in double quotes, escaped as above and cut after `maxCharacters`
// characters with "..." so that a long cell does not flood the line.
std::string quotedPrefix(std::string_view utf8, std::size_t maxCharacters = 40);

} // namespace mocheng::text
