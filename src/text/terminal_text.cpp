#include "text/terminal_text.h"

#include "text/gb2312.h"
#include "text/utf8.h"

#include <array>

namespace mocheng::text {
namespace {

void appendEscape(std::string& out, const char* prefix, unsigned code) {
    static const char digits[] = "0123456789abcdef";
    out += prefix;
    out += digits[(code >> 4) & 0xF];
    out += digits[code & 0xF];
}

bool isC0OrDel(unsigned char b) { return b < 0x20 || b == 0x7F; }

// Appends the character at s[i] escaped if it is a control; returns its length.
std::size_t appendUtf8Character(std::string& out, std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const std::size_t len = utf8Length(s, i);
    if (len == 0) {
        appendEscape(out, "\\x", b0);
        return 1;
    }
    if (len == 1 && isC0OrDel(b0))
        appendEscape(out, "\\x", b0);
    else if (len == 2 && b0 == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0)
        appendEscape(out, "\\u00", static_cast<unsigned char>(s[i + 1]));
    else
        out.append(s.data() + i, len);
    return len;
}

} // namespace

std::string toShownUtf8(std::string_view gb) {
    std::string utf8 = toUtf8(gb);
    // The conversion's UTF-8 is well formed: without a control it is shown as it is.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (isC0OrDel(b) || (b == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0))
            return escapeControlsUtf8(utf8);
    }
    return utf8;
}

void appendShownUtf8(std::string& out, std::string_view gb) {
    // Printable ASCII and the table's characters (never controls) are shown as they are.
    static constexpr std::array<bool, 128> kPrintable = [] {
        std::array<bool, 128> printable{};
        for (std::size_t b = 0x20; b < 0x7F; ++b) printable[b] = true;
        return printable;
    }();
    const std::size_t start = out.size();
    out.resize(start + 3 * gb.size() + 3);
    if (char* end = writePlainUtf8(out.data() + start, gb, kPrintable)) {
        out.resize(static_cast<std::size_t>(end - out.data()));
        return;
    }
    out.resize(start);
    out += toShownUtf8(gb);
}

int shownWidth(std::string_view utf8) {
    int width = 0;
    for (unsigned char b : utf8) {
        if (b < 0x80)
            width += 1;
        else if (b >= 0xC0)
            width += 2; // the first byte of a character
    }
    return width;
}

std::string escapeControlsUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) i += appendUtf8Character(out, s, i);
    return out;
}

namespace {

// Appends the escaped start of `s`; true when characters were left out.
bool appendPrefix(std::string& out, std::string_view s, std::size_t maxCharacters) {
    std::size_t i = 0, shown = 0;
    for (; i < s.size() && shown < maxCharacters; ++shown) i += appendUtf8Character(out, s, i);
    return i < s.size();
}

} // namespace

std::string cutPrefix(std::string_view s, std::size_t maxCharacters) {
    std::string out;
    if (appendPrefix(out, s, maxCharacters)) out += "...";
    return out;
}

std::string quotedPrefix(std::string_view s, std::size_t maxCharacters) {
    std::string out = "\"";
    const bool cut = appendPrefix(out, s, maxCharacters);
    out += '"';
    if (cut) out += "...";
    return out;
}

} // namespace mocheng::text
