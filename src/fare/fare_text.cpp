#include "fare/fare_text.h"

#include "data/record.h"
#include "text/gb2312.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace mocheng::fare {
namespace {

// Far below the tenth of a yuan that is the finest step of any amount.
constexpr double kSlack = 1e-7;
// Texts of damaged data must not overflow the integer conversion.
constexpr double kLargest = 1e15;

double bounded(double v) {
    if (!(v == v)) return 0; // NaN
    if (v > kLargest) return kLargest;
    if (v < -kLargest) return -kLargest;
    return v;
}

} // namespace

double roundHalfUp(double v) { return std::floor(bounded(v) + 0.5 + kSlack); }

double ceilWhole(double v) { return std::ceil(bounded(v) - kSlack); }

double dropFraction(double v) {
    v = bounded(v);
    return v >= 0 ? std::floor(v + kSlack) : std::ceil(v - kSlack);
}

namespace {

// Digits with at most one decimal ("35", "12.5"), the texts the engine writes itself, read
// without from_chars: (digits * 10 + tenth) / 10 is one correctly rounded division of two
// exact integers, the same double as from_chars gives for the decimal text.
bool readPlainAmount(std::string_view text, double& out) {
    if (text.empty() || text.size() > 15) return false;
    long long n = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
    if (i == 0) return false;
    if (i == text.size()) {
        out = static_cast<double>(n);
        return true;
    }
    if (text[i] != '.' || i + 2 != text.size() || text[i + 1] < '0' || text[i + 1] > '9') return false;
    out = static_cast<double>(n * 10 + (text[i + 1] - '0')) / 10;
    return true;
}

} // namespace

double fareAmount(std::string_view text) {
    text = data::trimLeft(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    if (readPlainAmount(text, v)) return v;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc{} ? bounded(v) : 0;
}

double fareWhole(std::string_view text) { return bounded(static_cast<double>(data::toNumber64(text))); }

std::string wholeText(double v) { return std::to_string(static_cast<long long>(dropFraction(v))); }

std::string oneDecimalText(double v) {
    v = bounded(v);
    // The common case written by hand: a value well away from a half tenth rounds to the
    // nearest tenth whatever the rounding rule, and v * 10 errs by far less than that
    // margin below 1e7.
    if (std::fabs(v) < 1e7) {
        const double tenths = std::fabs(v) * 10;
        const double below = std::floor(tenths);
        const double fraction = tenths - below;
        if (std::fabs(fraction - 0.5) > 1e-6) {
            const long long n = static_cast<long long>(fraction > 0.5 ? below + 1 : below);
            char digits[24];
            char* p = digits + sizeof digits;
            *--p = static_cast<char>('0' + n % 10);
            *--p = '.';
            long long whole = n / 10;
            do {
                *--p = static_cast<char>('0' + whole % 10);
                whole /= 10;
            } while (whole != 0);
            if (std::signbit(v)) *--p = '-';
            return std::string(p, digits + sizeof digits);
        }
    }
    // Near a half tenth: to_chars with a precision rounds the exact binary value as
    // printf does in the "C" locale.
    char buffer[48];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, bounded(v), std::chars_format::fixed, 1);
    if (r.ec != std::errc{}) {
        std::snprintf(buffer, sizeof buffer, "%0.1f", bounded(v));
        return buffer;
    }
    return std::string(buffer, r.ptr);
}

std::string shownFare(double v) {
    v = bounded(v);
    const double whole = std::round(v);
    if (std::fabs(v - whole) < kSlack) return std::to_string(static_cast<long long>(whole));
    return oneDecimalText(v);
}

const std::string& noFareText() {
    static const std::string dash = text::gb("－");
    return dash;
}

} // namespace mocheng::fare
