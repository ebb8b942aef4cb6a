#include "text/gb2312.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>

namespace mocheng::text {
namespace {

// One converter per direction and thread, opened at the first use and reused: opening one
// costs more than converting a station name, and output converts thousands of texts. An
// iconv descriptor carries state and must not be shared between threads (the GUI converts
// on its worker threads too), hence thread_local.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; returns false at an invalid or incomplete sequence,
    // with `in`/`inLeft` pointing at it.
    bool run(const char*& in, size_t& inLeft, std::string& out) {
        char buffer[512];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            char* inPtr = const_cast<char*>(in);
            size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            in = inPtr;
            out.append(buffer, sizeof buffer - outLeft);
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) continue;
                return false;
            }
        }
        return true;
    }

    // Back to the initial state, whatever the last conversion left.
    void reset() {
        if (ok()) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }

private:
    iconv_t cd_;
};

Converter& gbToUtf8() {
    thread_local Converter conv("UTF-8", "GB18030");
    conv.reset();
    return conv;
}

Converter& utf8ToGb() {
    thread_local Converter conv("GB18030", "UTF-8");
    conv.reset();
    return conv;
}

} // namespace

std::string toUtf8(std::string_view gbText) {
    // ASCII needs no converter.
    std::size_t plain = 0;
    while (plain < gbText.size() && static_cast<unsigned char>(gbText[plain]) < 0x80) ++plain;
    if (plain == gbText.size()) return std::string(gbText);
    std::string out;
    out.reserve(gbText.size() * 3 / 2);
    Converter& conv = gbToUtf8();
    if (!conv.ok()) return out;
    const char* in = gbText.data();
    size_t left = gbText.size();
    while (!conv.run(in, left, out)) {
        // A lead byte followed by a valid trail byte is one bad character; otherwise skip
        // the single byte, so that the rest of the text survives.
        const auto b0 = static_cast<unsigned char>(in[0]);
        size_t skip = 1;
        if (b0 >= 0x81 && b0 <= 0xFE && left >= 2) {
            const auto b1 = static_cast<unsigned char>(in[1]);
            if (b1 >= 0x40 && b1 <= 0xFE && b1 != 0x7F) skip = 2;
        }
        out += "\xEF\xBF\xBD";
        in += skip;
        left -= skip;
    }
    return out;
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
    std::size_t plain = 0;
    while (plain < utf8.size() && static_cast<unsigned char>(utf8[plain]) < 0x80) ++plain;
    if (plain == utf8.size()) return std::string(utf8);
    std::string out;
    Converter& conv = utf8ToGb();
    if (!conv.ok()) return std::nullopt;
    const char* in = utf8.data();
    size_t left = utf8.size();
    if (!conv.run(in, left, out)) return std::nullopt;
    // GB18030 writes characters outside GBK as four bytes (second byte a digit 0x30..0x39);
    // those have no form in the data file.
    for (size_t i = 0; i < out.size();) {
        const auto b0 = static_cast<unsigned char>(out[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        if (i + 1 >= out.size()) return std::nullopt;
        const auto b1 = static_cast<unsigned char>(out[i + 1]);
        if (b1 >= 0x30 && b1 <= 0x39) return std::nullopt;
        i += 2;
    }
    return out;
}

int displayWidth(std::string_view gbText) {
    int width = 0;
    for (size_t i = 0; i < gbText.size(); ++i) {
        const auto b = static_cast<unsigned char>(gbText[i]);
        if (b >= 0x81 && i + 1 < gbText.size()) {
            width += 2;
            ++i;
        } else {
            width += 1;
        }
    }
    return width;
}

std::string gb(std::string_view utf8Literal) {
    auto converted = fromUtf8(utf8Literal);
    if (!converted) {
        std::fprintf(stderr, "internal error: text has no GB2312 form\n");
        std::abort();
    }
    return *converted;
}

} // namespace mocheng::text
