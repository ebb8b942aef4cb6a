#include "cli/json_writer.h"

#include "text/gb2312.h"
#include "text/utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace mocheng::cli {
namespace {

// The buffer handed to the stream whenever it is full: small enough to stay in the first
// level cache, and few fresh pages.
constexpr std::size_t kBufferSize = 1 << 14;

constexpr char kHexDigits[] = "0123456789abcdef";

char* writeHex4(char* out, unsigned code) {
    std::memcpy(out, "\\u00", 4);
    out[4] = kHexDigits[(code >> 4) & 0xF];
    out[5] = kHexDigits[code & 0xF];
    return out + 6;
}

// Bytes copied as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x7F; ++b) plain[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
    return plain;
}();

constexpr std::array<bool, 128> kPlainAscii = [] {
    std::array<bool, 128> plain{};
    for (std::size_t b = 0; b < plain.size(); ++b) plain[b] = kPlainByte[b];
    return plain;
}();

bool plainAscii(std::string_view s) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    // Four bytes a step: one branch for four lookups.
    for (; i + 4 <= n; i += 4)
        if (!(kPlainByte[b[i]] & kPlainByte[b[i + 1]] & kPlainByte[b[i + 2]] & kPlainByte[b[i + 3]])) return false;
    for (; i < n; ++i)
        if (!kPlainByte[b[i]]) return false;
    return true;
}

// The inside of a string literal for `s` at `out`, which has room for 6 * s.size() bytes
// (a control byte becomes six).
char* writeJsonEscaped(char* out, std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (kPlainByte[b]) {
            *out++ = static_cast<char>(b);
            ++i;
            continue;
        }
        if (b >= 0x80) {
            // Whole UTF-8 characters but C1 are copied; C1 is escaped, anything else
            // becomes U+FFFD a byte at a time.
            const std::size_t len = text::utf8Length(s, i);
            if (len == 0) {
                std::memcpy(out, "\xEF\xBF\xBD", 3);
                out += 3;
                ++i;
            } else if (b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
                out = writeHex4(out, static_cast<unsigned char>(s[i + 1]));
                i += 2;
            } else {
                std::memcpy(out, s.data() + i, len);
                out += len;
                i += len;
            }
            continue;
        }
        const char* named = nullptr;
        switch (b) {
        case '"': named = "\\\""; break;
        case '\\': named = "\\\\"; break;
        case '\b': named = "\\b"; break;
        case '\t': named = "\\t"; break;
        case '\n': named = "\\n"; break;
        case '\f': named = "\\f"; break;
        case '\r': named = "\\r"; break;
        default: break;
        }
        if (named) {
            out[0] = named[0];
            out[1] = named[1];
            out += 2;
        } else {
            out = writeHex4(out, b); // the other C0 controls and DEL
        }
        ++i;
    }
    return out;
}

// appendJsonNumber's text at `out` (room for 32 bytes).
char* writeJsonNumber(char* out, double d) {
    if (!std::isfinite(d)) {
        std::memcpy(out, "null", 4);
        return out + 4;
    }
    if (d == 0) {
        if (std::signbit(d)) *out++ = '-';
        std::memcpy(out, "0.0", 3);
        return out + 3;
    }
    // A whole number of tenths (every amount the rows carry): its digits are the shortest
    // that read back, since no decimal with fewer digits lies within half a unit of the last
    // place of d below 1e9.
    if (std::fabs(d) < 1e9) {
        const double tenths = d * 10;
        const auto t = static_cast<long long>(tenths);
        if (static_cast<double>(t) == tenths && static_cast<double>(t) / 10 == d) {
            if (t < 0) *out++ = '-';
            const unsigned long long a = t < 0 ? -static_cast<unsigned long long>(t) : static_cast<unsigned long long>(t);
            out = std::to_chars(out, out + 20, a / 10).ptr;
            *out++ = '.';
            *out++ = static_cast<char>('0' + a % 10);
            return out;
        }
    }
    // The shortest digits and their decimal exponent, from the scientific form d.ddde±x.
    char sci[32];
    const auto [end, ec] = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    const char* c = sci;
    if (*c == '-') {
        *out++ = '-';
        ++c;
    }
    char digits[20];
    int k = 0;
    for (; *c != 'e'; ++c)
        if (*c != '.') digits[k++] = *c;
    ++c; // the exponent's sign, then its digits
    const bool negative = *c++ == '-';
    int exponent = 0;
    for (; c < end; ++c) exponent = exponent * 10 + (*c - '0');
    if (negative) exponent = -exponent;
    const int n = exponent + 1; // position of the decimal point after the first n digits
    constexpr int kMinExp = -4, kMaxExp = 15;
    auto put = [&out](const char* from, int count) {
        std::memcpy(out, from, static_cast<std::size_t>(count));
        out += count;
    };
    auto zeros = [&out](int count) {
        std::memset(out, '0', static_cast<std::size_t>(count));
        out += count;
    };
    if (k <= n && n <= kMaxExp) {
        put(digits, k);
        zeros(n - k);
        put(".0", 2);
    } else if (0 < n && n <= kMaxExp) {
        put(digits, n);
        *out++ = '.';
        put(digits + n, k - n);
    } else if (kMinExp < n && n <= 0) {
        put("0.", 2);
        zeros(-n);
        put(digits, k);
    } else {
        *out++ = digits[0];
        if (k > 1) {
            *out++ = '.';
            put(digits + 1, k - 1);
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int a = std::abs(exponent);
        if (a < 10) *out++ = '0';
        out = std::to_chars(out, out + 3, a).ptr;
    }
    return out;
}

// A comma, a line break and the blanks of up to 64 columns of indent, with room to copy 32
// bytes from either of its first two places.
constexpr char kSeparator[] = ",\n                                                                ";
constexpr std::size_t kSeparatorCopy = 32;
static_assert(sizeof kSeparator > kSeparatorCopy + 1);
static_assert(JsonWriter::kSeparatorSlack >= kSeparatorCopy + 2);

} // namespace

void appendJsonEscaped(std::string& out, std::string_view s) {
    const std::size_t start = out.size();
    out.resize(start + 6 * s.size());
    char* end = writeJsonEscaped(out.data() + start, s);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void appendJsonNumber(std::string& out, double d) {
    char text[32];
    out.append(text, writeJsonNumber(text, d));
}

JsonWriter::JsonWriter(std::ostream& out, int indent)
    : out_(out), indent_(static_cast<std::size_t>(indent)), data_(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      capacity_(kBufferSize), end_(data_.get()), limit_(data_.get() + capacity_) {}

void JsonWriter::makeRoom(std::size_t n) {
    flush();
    if (capacity_ >= n) return;
    capacity_ = n;
    data_ = std::make_unique_for_overwrite<char[]>(capacity_);
    end_ = data_.get();
    limit_ = end_ + capacity_;
}

char* JsonWriter::beforeValue(char* p) {
    if (afterKey_) {
        afterKey_ = false;
        return p;
    }
    if (depth_ == 0) return p;
    const std::size_t n = blanks_ + (items_ ? 2 : 1);
    const char* from = items_ ? kSeparator : kSeparator + 1;
    if (n <= kSeparatorCopy) {
        std::memcpy(p, from, kSeparatorCopy); // one fixed-size copy; what is past n is overwritten
        items_ = true;
        return p + n;
    }
    if (items_) *p++ = ',';
    items_ = true;
    *p++ = '\n';
    std::memset(p, ' ', blanks_);
    return p + blanks_;
}

void JsonWriter::setDepth(std::size_t depth) {
    depth_ = depth;
    blanks_ = depth * indent_;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    if (!plainAscii(name)) {
        escapedString(beforeValue(room(separatorRoom() + 1)), name);
        char* p = room(3);
        std::memcpy(p, ": ", 2);
        end_ = p + 2;
        afterKey_ = true;
        return *this;
    }
    char* p = beforeValue(room(separatorRoom() + name.size() + 4));
    *p++ = '"';
    std::memcpy(p, name.data(), name.size());
    p += name.size();
    std::memcpy(p, "\": ", 3);
    end_ = p + 3;
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::key(const JsonKey& name) {
    char* p = beforeValue(room(separatorRoom() + JsonKey::kCapacity));
    std::memcpy(p, name.text_.data(), JsonKey::kCapacity); // fixed size: copied without a call
    end_ = p + name.size_;
    afterKey_ = true;
    return *this;
}

void JsonWriter::open(char bracket) {
    char* p = beforeValue(room(separatorRoom() + 1));
    *p++ = bracket;
    end_ = p;
    if (depth_ > 0) outer_.push_back(items_);
    items_ = false;
    setDepth(depth_ + 1);
}

void JsonWriter::close(char bracket) {
    setDepth(depth_ - 1);
    char* p = room(blanks_ + 2);
    if (items_) {
        *p++ = '\n';
        std::memset(p, ' ', blanks_);
        p += blanks_;
    }
    *p++ = bracket;
    end_ = p;
    if (depth_ > 0) {
        items_ = outer_.back();
        outer_.pop_back();
    }
}

// The quoted literal of `utf8`, its opening quote at `p` (inside the room already taken).
void JsonWriter::escapedString(char* p, std::string_view utf8) {
    *p++ = '"';
    end_ = p;
    p = writeJsonEscaped(room(6 * utf8.size() + 1), utf8);
    *p++ = '"';
    end_ = p;
}

void JsonWriter::value(std::string_view utf8) {
    if (!plainAscii(utf8)) {
        escapedString(beforeValue(room(separatorRoom() + 1)), utf8);
        return;
    }
    char* p = beforeValue(room(separatorRoom() + utf8.size() + 2));
    *p++ = '"';
    std::memcpy(p, utf8.data(), utf8.size());
    p += utf8.size();
    *p++ = '"';
    end_ = p;
}

void JsonWriter::gbValue(std::string_view gb) { gbString(beforeValue(room(separatorRoom() + 3 * gb.size() + 5)), gb); }

void JsonWriter::gbField(const JsonKey& name, std::string_view gb) {
    char* p = beforeValue(room(separatorRoom() + JsonKey::kCapacity + 3 * gb.size() + 5));
    std::memcpy(p, name.text_.data(), JsonKey::kCapacity); // fixed size: copied without a call
    gbString(p + name.size_, gb);
}

// Needs 3 * gb.size() + 5 bytes of room at `p`.
void JsonWriter::gbString(char* p, std::string_view gb) {
    *p++ = '"';
    // Plain texts (the rows' times, numbers, names) are converted straight into the output;
    // the others are converted first and escaped as their UTF-8 is.
    // A plain ASCII start (all of most values: times, distances, fares) without a call.
    std::size_t i = 0;
    while (i < gb.size() && kPlainByte[static_cast<unsigned char>(gb[i])]) {
        p[i] = gb[i];
        ++i;
    }
    if (char* end = i == gb.size() ? p + i : text::writePlainUtf8(p + i, gb.substr(i), kPlainAscii)) {
        *end++ = '"';
        end_ = end;
        return;
    }
    scratch_.clear();
    text::appendUtf8(scratch_, gb);
    escapedString(p - 1, scratch_);
}

void JsonWriter::value(long long n) {
    char* p = beforeValue(room(separatorRoom() + 24));
    end_ = std::to_chars(p, p + 24, n).ptr;
}

void JsonWriter::value(double d) {
    char* p = beforeValue(room(separatorRoom() + 32));
    end_ = writeJsonNumber(p, d);
}

void JsonWriter::value(bool b) {
    char* p = beforeValue(room(separatorRoom() + 5));
    const std::string_view text = b ? "true" : "false";
    std::memcpy(p, text.data(), text.size());
    end_ = p + text.size();
}

void JsonWriter::finish() {
    *room(1) = '\n';
    ++end_;
    flush();
}

void JsonWriter::flush() {
    if (end_ == data_.get()) return;
    out_.write(data_.get(), static_cast<std::streamsize>(end_ - data_.get()));
    end_ = data_.get();
}

} // namespace mocheng::cli
