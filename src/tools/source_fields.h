#pragma once
// Reading and writing the single values of the source cells. Every reader refuses a bad
// value with the place of its cell and a one-line reason.

#include "tools/source_error.h"

#include <string>
#include <string_view>

namespace mocheng::tools {

// "2026-12-18" or "20261218" -> "20261218"; a real calendar date.
std::string parseDate(std::string_view cell, const SourcePlace& at, std::string_view what);
// "08:05" or "0805" -> "0805"; empty stays empty.
std::string parseTime(std::string_view cell, const SourcePlace& at, std::string_view what);
// A whole number in [min, max]; an empty cell gives `empty`.
long long parseNumber(std::string_view cell, const SourcePlace& at, std::string_view what, long long min, long long max,
                      long long empty);
// Yuan with at most one decimal ("553", "12.5") -> tenths of a yuan; empty gives 0.
int parseTenths(std::string_view cell, const SourcePlace& at, std::string_view what, int maxTenths);
// UTF-8 text -> GB2312 bytes, refused when a character has no two-byte form or the result
// is longer than `maxBytes`.
std::string parseGbText(std::string_view cell, const SourcePlace& at, std::string_view what, std::size_t maxBytes);
// Up to `width` decimal digits, kept as text (percentages and keys whose padding matters).
std::string parseDigits(std::string_view cell, const SourcePlace& at, std::string_view what, std::size_t width);

std::string formatDate(std::string_view yyyymmdd); // "2026-12-18"
std::string formatTime(std::string_view hhmm);     // "08:05", empty stays empty
std::string formatTenths(int tenths);              // "12.5", "553"

// Whether a yyyymmdd text names a real date.
bool isCalendarDate(std::string_view yyyymmdd);
// Whether a four-character text is a time HHMM (00:00 to 23:59).
bool isClockTime(std::string_view hhmm);

} // namespace mocheng::tools
