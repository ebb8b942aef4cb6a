/*
 * Turns single cells of the sources into the stored form of their values and back into readable
 * text. A reader first accepts or strips the punctuation of the cell, then checks the plain form,
 * and throws a SourceError naming the place, the column and the cell when the check fails. The
 * format functions undo the conversion for valid values. Nothing is kept between calls, so the
 * order of calls does not matter.
 */
#include "tools/source_fields.h"

#include "base/dates.h"
#include "data/record.h"
#include "text/gb2312.h"
#include "text/terminal_text.h"

#include <chrono>

namespace mocheng::tools {
namespace {

using data::isAllDigits;

// Precondition: only digits, and at most nine of them, or the int could overflow. The callers
// check this first; the longest text they pass has six digits.
int digitsValue(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// A cell in a reason: quoted, controls escaped, a long one cut to its start.
std::string quoted(std::string_view s) { return text::quotedPrefix(s); }

} // namespace

bool isCalendarDate(std::string_view d) { return base::parseCompactDate(d).has_value(); }

// Length and digits are tested first, so the two halves exist and hold digits when they are
// converted. "2359" passes; "2400" fails because 24 is not below 24.
bool isClockTime(std::string_view t) {
    return t.size() == 4 && isAllDigits(t) && digitsValue(t.substr(0, 2)) < 24 && digitsValue(t.substr(2, 2)) < 60;
}

std::string parseDate(std::string_view cell, const SourcePlace& at, std::string_view what) {
    std::string d;
    if (cell.size() == 10 && cell[4] == '-' && cell[7] == '-') {
        d = std::string(cell.substr(0, 4)) + std::string(cell.substr(5, 2)) + std::string(cell.substr(8, 2));
    } else {
        d = std::string(cell);
    }
    if (!isCalendarDate(d)) throw SourceError(at, std::string(what) + " " + quoted(cell) + " is not a date YYYY-MM-DD");
    return d;
}

// Empty is returned unchecked, so a caller that needs a time must refuse an empty cell itself.
// "8:05" is refused: with four characters it keeps its colon, which is no digit.
std::string parseTime(std::string_view cell, const SourcePlace& at, std::string_view what) {
    if (cell.empty()) return {};
    std::string t;
    if (cell.size() == 5 && cell[2] == ':')
        t = std::string(cell.substr(0, 2)) + std::string(cell.substr(3, 2));
    else
        t = std::string(cell);
    if (!isClockTime(t)) throw SourceError(at, std::string(what) + " " + quoted(cell) + " is not a time HH:MM");
    return t;
}

// `empty` is returned without the range check, so it may lie outside [min, max]. The limit of 12
// digits, leading zeros included, keeps the sum far from overflowing.
long long parseNumber(std::string_view cell, const SourcePlace& at, std::string_view what, long long min, long long max,
                      long long empty) {
    if (cell.empty()) return empty;
    if (!isAllDigits(cell) || cell.size() > 12)
        throw SourceError(at, std::string(what) + " " + quoted(cell) + " is not a whole number");
    long long v = 0;
    for (char c : cell) v = v * 10 + (c - '0');
    if (v < min || v > max)
        throw SourceError(at, std::string(what) + " " + quoted(cell) + " is outside " + std::to_string(min) + " to " +
                                  std::to_string(max));
    return v;
}

int parseTenths(std::string_view cell, const SourcePlace& at, std::string_view what, int maxTenths) {
    if (cell.empty()) return 0;
    std::string_view whole = cell, fraction;
    if (const auto dot = cell.find('.'); dot != std::string_view::npos) {
        whole = cell.substr(0, dot);
        fraction = cell.substr(dot + 1);
    }
    const bool ok = isAllDigits(whole) && whole.size() <= 6 &&
                    (cell.find('.') == std::string_view::npos || (fraction.size() == 1 && isAllDigits(fraction)));
    if (!ok)
        throw SourceError(at, std::string(what) + " " + quoted(cell) +
                                  " is not an amount in yuan with at most one decimal");
    // "12.5" gives 12 * 10 + 5 = 125 and "553" gives 5530. Six whole digits give at most 9999999,
    // which fits an int.
    const long long v = digitsValue(whole) * 10LL + (fraction.empty() ? 0 : fraction[0] - '0');
    if (v > maxTenths)
        throw SourceError(at,
                          std::string(what) + " " + quoted(cell) + " is above " + formatTenths(maxTenths) + " yuan");
    return static_cast<int>(v);
}

std::string parseGbText(std::string_view cell, const SourcePlace& at, std::string_view what, std::size_t maxBytes) {
    const auto gb = text::fromUtf8(cell);
    if (!gb) throw SourceError(at, std::string(what) + " " + quoted(cell) + " has a character without a GB2312 form");
    // The cast matters: where char is signed, the high bytes of a GB2312 character are negative
    // and would count as control characters.
    for (char ch : *gb)
        if (static_cast<unsigned char>(ch) < 0x20)
            throw SourceError(at, std::string(what) + " " + quoted(cell) + " holds a control character");
    // The limit counts converted bytes, not UTF-8 ones: 10 bytes hold five Chinese characters.
    if (gb->size() > maxBytes)
        throw SourceError(at, std::string(what) + " " + quoted(cell) + " is longer than " + std::to_string(maxBytes) +
                                  " bytes");
    return *gb;
}

// `width` is only an upper limit. Callers that need an exact width check the size of the result
// themselves.
std::string parseDigits(std::string_view cell, const SourcePlace& at, std::string_view what, std::size_t width) {
    if (cell.empty()) return {};
    if (!isAllDigits(cell) || cell.size() > width)
        throw SourceError(at, std::string(what) + " " + quoted(cell) + " is not a number of at most " +
                                  std::to_string(width) + " digits");
    return std::string(cell);
}

std::string formatDate(std::string_view d) {
    if (d.size() != 8) return std::string(d);
    return std::string(d.substr(0, 4)) + "-" + std::string(d.substr(4, 2)) + "-" + std::string(d.substr(6, 2));
}

std::string formatTime(std::string_view t) {
    if (t.size() != 4) return std::string(t);
    return std::string(t.substr(0, 2)) + ":" + std::string(t.substr(2, 2));
}

// 125 gives "12.5" and 5530 gives "553", forms that parseTenths reads back to the same number.
std::string formatTenths(int tenths) {
    std::string s = std::to_string(tenths / 10);
    if (tenths % 10) s += "." + std::to_string(tenths % 10);
    return s;
}

} // namespace mocheng::tools
