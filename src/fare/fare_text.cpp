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

double fareAmount(std::string_view text) {
    text = data::trimLeft(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc{} ? bounded(v) : 0;
}

double fareWhole(std::string_view text) { return bounded(static_cast<double>(data::toNumber64(text))); }

std::string wholeText(double v) { return std::to_string(static_cast<long long>(dropFraction(v))); }

std::string oneDecimalText(double v) {
    // What "%0.1f" writes (to_chars with a precision formats as printf does in the "C"
    // locale), without printf's cost on every fare of every row.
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
