#include "targets.h"
#include "text/gb2312.h"
#include "view_checks.h"

namespace mocheng::fuzz {

bool isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0, min = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
            min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
            min = 0x10000;
        } else
            return false;
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = c << 6 | (t & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

void textTarget(std::string_view bytes) {
    // As GB2312 from a data file: always some UTF-8, and back again only when every
    // character had a one- or two-byte form, then unchanged.
    const std::string utf8 = text::toUtf8(bytes);
    check(isUtf8(utf8), "toUtf8 gave text that is not UTF-8");
    if (const auto back = text::fromUtf8(utf8)) check(*back == bytes, "GB2312 -> UTF-8 -> GB2312 changed the text");

    const int width = text::displayWidth(bytes);
    check(width >= 0 && static_cast<std::size_t>(width) <= bytes.size() + 1, "displayWidth out of range");

    // As UTF-8 typed by a user: GB2312 or a refusal, never half a conversion.
    if (const auto gb = text::fromUtf8(bytes)) {
        check(isUtf8(bytes), "fromUtf8 accepted text that is not UTF-8");
        check(text::toUtf8(*gb) == bytes, "UTF-8 -> GB2312 -> UTF-8 changed the text");
    }
}

} // namespace mocheng::fuzz
