#include "cli/json_writer.h"

#include "text/gb2312.h"
#include "text/utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace mocheng::cli {
namespace {

constexpr std::size_t kFlushAt = 1 << 16;

void appendHex4(std::string& out, unsigned code) {
    static const char digits[] = "0123456789abcdef";
    out += "\\u00";
    out += digits[(code >> 4) & 0xF];
    out += digits[code & 0xF];
}

} // namespace

// Bytes copied as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x7F; ++b) plain[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
    return plain;
}();

void appendJsonEscaped(std::string& out, std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        // Runs of what needs no escape (plain ASCII, whole UTF-8 characters but C1) are
        // copied in one go.
        std::size_t run = i;
        while (run < s.size()) {
            const auto b = static_cast<unsigned char>(s[run]);
            if (kPlainByte[b]) {
                ++run;
                continue;
            }
            if (b < 0x80) break;
            const std::size_t len = text::utf8Length(s, run);
            if (len == 0 || (b == 0xC2 && static_cast<unsigned char>(s[run + 1]) < 0xA0)) break;
            run += len;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i >= s.size()) break;
        const auto b = static_cast<unsigned char>(s[i]);
        switch (b) {
        case '"':
            out += "\\\"";
            ++i;
            continue;
        case '\\':
            out += "\\\\";
            ++i;
            continue;
        case '\b':
            out += "\\b";
            ++i;
            continue;
        case '\t':
            out += "\\t";
            ++i;
            continue;
        case '\n':
            out += "\\n";
            ++i;
            continue;
        case '\f':
            out += "\\f";
            ++i;
            continue;
        case '\r':
            out += "\\r";
            ++i;
            continue;
        default: break;
        }
        if (b < 0x80) {
            appendHex4(out, b); // the other C0 controls and DEL
            ++i;
        } else if (text::utf8Length(s, i) == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            appendHex4(out, static_cast<unsigned char>(s[i + 1])); // C1 control
            i += 2;
        }
    }
}

void appendJsonNumber(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    if (d == 0) {
        out += std::signbit(d) ? "-0.0" : "0.0";
        return;
    }
    // The shortest digits and their decimal exponent, from the scientific form d.ddde±x.
    char sci[32];
    const auto [end, ec] = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    std::string_view text(sci, static_cast<std::size_t>(end - sci));
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1; // position of the decimal point after the first n digits
    constexpr int kMinExp = -4, kMaxExp = 15;
    if (k <= n && n <= kMaxExp) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= kMaxExp) {
        out.append(digits, 0, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits, static_cast<std::size_t>(n));
    } else if (kMinExp < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        const int a = std::abs(exponent);
        if (a < 10) out += '0';
        out += std::to_string(a);
    }
}

// A line break and the blanks of up to 64 columns of indent.
constexpr char kBreak[] = "\n                                                                ";

void JsonWriter::newline(std::size_t depth) {
    const std::size_t blanks = depth * static_cast<std::size_t>(indent_);
    if (blanks + 1 < sizeof kBreak) {
        buffer_.append(kBreak, blanks + 1);
    } else {
        buffer_ += '\n';
        buffer_.append(blanks, ' ');
    }
}

void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (hasItems_.empty()) return;
    if (hasItems_.back()) buffer_ += ',';
    hasItems_.back() = true;
    newline(hasItems_.size());
}

JsonWriter& JsonWriter::key(std::string_view name) {
    beforeValue();
    buffer_ += '"';
    // Names are mostly the program's own plain words: copied without the escaping.
    std::size_t plain = 0;
    while (plain < name.size() && kPlainByte[static_cast<unsigned char>(name[plain])]) ++plain;
    if (plain == name.size())
        buffer_.append(name);
    else
        appendJsonEscaped(buffer_, name);
    buffer_ += "\": ";
    afterKey_ = true;
    return *this;
}

void JsonWriter::open(char bracket) {
    beforeValue();
    buffer_ += bracket;
    hasItems_.push_back(false);
}

void JsonWriter::close(char bracket) {
    const bool items = hasItems_.back();
    hasItems_.pop_back();
    if (items) newline(hasItems_.size());
    buffer_ += bracket;
    if (buffer_.size() >= kFlushAt) flush();
}

void JsonWriter::value(std::string_view utf8) {
    beforeValue();
    buffer_ += '"';
    appendJsonEscaped(buffer_, utf8);
    buffer_ += '"';
}

void JsonWriter::gbValue(std::string_view gb) {
    beforeValue();
    buffer_ += '"';
    // Converted straight into the output; the conversion's UTF-8 is well formed, so only
    // what needs an escape (rare in data texts) sends it through the escaping.
    const std::size_t start = buffer_.size();
    text::appendUtf8(buffer_, gb);
    bool plain = true;
    for (std::size_t i = start; i < buffer_.size() && plain; ++i) {
        const auto b = static_cast<unsigned char>(buffer_[i]);
        plain = b >= 0x80 ? !(b == 0xC2 && static_cast<unsigned char>(buffer_[i + 1]) < 0xA0) : kPlainByte[b];
    }
    if (!plain) {
        converted_.assign(buffer_, start);
        buffer_.resize(start);
        appendJsonEscaped(buffer_, converted_);
    }
    buffer_ += '"';
}

void JsonWriter::value(long long n) {
    beforeValue();
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    buffer_.append(digits, end);
}

void JsonWriter::value(double d) {
    beforeValue();
    appendJsonNumber(buffer_, d);
}

void JsonWriter::value(bool b) {
    beforeValue();
    buffer_ += b ? "true" : "false";
}

void JsonWriter::finish() {
    buffer_ += '\n';
    flush();
}

void JsonWriter::flush() {
    if (buffer_.empty()) return;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

} // namespace mocheng::cli
