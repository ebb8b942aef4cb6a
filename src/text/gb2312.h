#pragma once
// The one place where GB2312 text of the core meets the UTF-8 of the terminal and the GUI.
// Conversion goes through iconv's GB18030 converter: it is a superset of GB2312 and GBK
// (some real station names need GBK), and it reports bad bytes instead of mangling them.

#include <optional>
#include <string>
#include <string_view>

namespace mocheng::text {

// GB2312/GBK bytes -> UTF-8. Bytes that do not form a character become U+FFFD.
std::string toUtf8(std::string_view gb);

// The same, appended to `out`: output that converts thousands of texts reuses one buffer.
// Once a thread has converted enough through iconv, two-byte characters are read from a
// table that iconv itself filled (a lead byte's 190 codes at a time, when first met); iconv
// stays the authority on the mapping, and four-byte sequences and bad bytes still go
// through it.
void appendUtf8(std::string& out, std::string_view gb);

namespace detail {
// The conversion through iconv alone, never the table: what the table must agree with.
std::string toUtf8ByIconv(std::string_view gb);
// Turns the calling thread's table on now, whatever it has converted so far.
void useDecodeTable();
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
