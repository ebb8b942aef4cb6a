#pragma once
// The one place where GB2312 text of the core meets the UTF-8 of the terminal and the GUI.
// Conversion goes through iconv's GB18030 converter: it is a superset of GB2312 and GBK
// (some real station names need GBK), and it reports bad bytes instead of mangling them.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace mocheng::text {

// GB2312/GBK bytes -> UTF-8. Bytes that do not form a character become U+FFFD.
std::string toUtf8(std::string_view gb);

// The same, appended to `out`: output that converts thousands of texts reuses one buffer.
// Two-byte characters are read from a per-thread table that iconv itself fills, a code the
// first time it is met; iconv stays the authority on the mapping, and four-byte sequences
// and bad bytes still go through it.
void appendUtf8(std::string& out, std::string_view gb);

// For writers that keep a buffer of their own (the JSON output): the UTF-8 of `gb` written
// at `out`, which has room for 3 * gb.size() + 3 bytes, when the text is plain: ASCII bytes
// that `keepAscii` accepts and two-byte characters from the table, which holds no control
// characters. Returns the end of what was written, or nullptr when the text needs
// appendUtf8 (another byte, a character the table leaves to iconv); what was written then
// is of no use. Gives what appendUtf8 gives.
char* writePlainUtf8(char* out, std::string_view gb, const std::array<bool, 128>& keepAscii);

namespace detail {
// The conversion through iconv alone, never the table: what the table must agree with.
std::string toUtf8ByIconv(std::string_view gb);
} // namespace detail

// UTF-8 -> GB2312/GBK bytes. Only characters with a one- or two-byte form are accepted;
// nullopt when any character has none (or the input is not valid UTF-8).
std::optional<std::string> fromUtf8(std::string_view utf8);

// Width of a GB2312 text on a terminal or in a fixed-pitch font: a two-byte character
// counts two columns, an ASCII byte one.
int displayWidth(std::string_view gb);

// Literal helper for the system's own texts, which the sources keep in UTF-8:
// converts once and aborts on a literal that has no GB2312 form (a programming error).
std::string gb(std::string_view utf8Literal);

} // namespace mocheng::text
