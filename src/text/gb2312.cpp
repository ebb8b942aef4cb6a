#include "text/gb2312.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <memory>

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

constexpr unsigned kLeadFirst = 0x81, kLeadCount = 0xFE - 0x81 + 1;
constexpr unsigned kTrailFirst = 0x40; // to 0xFE, without 0x7F

bool isTrail(unsigned b) { return b >= kTrailFirst && b <= 0xFE && b != 0x7F; }

// Appends the text through iconv, a bad character as U+FFFD, so that the rest survives.
void iconvAppend(std::string& out, std::string_view gbText) {
    Converter& conv = gbToUtf8();
    if (!conv.ok()) return;
    const char* in = gbText.data();
    size_t left = gbText.size();
    while (!conv.run(in, left, out)) {
        // A lead byte followed by a valid trail byte is one bad character; otherwise skip
        // the single byte.
        const auto b0 = static_cast<unsigned char>(in[0]);
        size_t skip = 1;
        if (b0 >= 0x81 && b0 <= 0xFE && left >= 2 && isTrail(static_cast<unsigned char>(in[1]))) skip = 2;
        out += "\xEF\xBF\xBD";
        in += skip;
        left -= skip;
    }
}

// Two-byte code -> its UTF-8 (two or three bytes), per thread like the converter. An entry
// holds the length in its low byte and the bytes above it; kUnknown until the code is first
// met, kAskIconv when iconv has no character for it or one outside the table's reach. A row
// is a lead byte's, made when the byte is first met, and is indexed by the whole trail byte:
// the trail bytes that form no code (and the rows of 0x80 and 0xFF, which lead nothing) hold
// kAskIconv from the start, so that a look-up is one load and one comparison.
class DecodeTable {
public:
    static constexpr std::uint32_t kUnknown = 0, kAskIconv = 1;

    // The code's entry; kAskIconv (or less) when iconv must convert it.
    std::uint32_t lookup(unsigned lead, unsigned trail) {
        std::uint32_t* row = rows_[lead - 0x80].get();
        if (!row) [[unlikely]]
            row = newRow(lead);
        std::uint32_t& entry = row[trail];
        if (entry == kUnknown) [[unlikely]]
            entry = convert(lead, trail);
        return entry;
    }

private:
    std::uint32_t* newRow(unsigned lead) {
        auto& row = rows_[lead - 0x80];
        row = std::make_unique<std::uint32_t[]>(256);
        const bool leads = lead >= kLeadFirst && lead < kLeadFirst + kLeadCount;
        for (unsigned trail = 0; trail < 256; ++trail)
            if (!leads || !isTrail(trail)) row[trail] = kAskIconv;
        return row.get();
    }

    // One call of iconv for the code, the first time it is met: a text holds few distinct
    // characters, so this costs about what converting each of them once costs.
    static std::uint32_t convert(unsigned lead, unsigned trail) {
        const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const char* in = code;
        size_t left = 2;
        std::string utf8;
        Converter& conv = gbToUtf8();
        if (!conv.ok() || !conv.run(in, left, utf8)) return kAskIconv;
        // Only characters from U+00A0 on: a control (which no two-byte code should be) stays
        // iconv's, so that what the table writes never needs an escape in any output.
        if (utf8.size() < 2 || utf8.size() > 3) return kAskIconv;
        if (static_cast<unsigned char>(utf8[0]) == 0xC2 && static_cast<unsigned char>(utf8[1]) < 0xA0) return kAskIconv;
        std::uint32_t entry = static_cast<std::uint32_t>(utf8.size());
        for (std::size_t k = 0; k < utf8.size(); ++k)
            entry |= static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[k])) << (8 * (k + 1));
        return entry;
    }

    std::unique_ptr<std::uint32_t[]> rows_[128]; // by the lead byte, from 0x80
};

DecodeTable& decodeTable() {
    thread_local DecodeTable table;
    return table;
}

} // namespace

void appendUtf8(std::string& out, std::string_view gbText) {
    const std::size_t n = gbText.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(gbText.data());
    std::size_t i = 0;
    while (i < n && bytes[i] < 0x80) ++i;
    out.append(gbText.data(), i); // ASCII needs no converter
    if (i == n) return;
    DecodeTable& table = decodeTable();
    // Written in place: at most two bytes of UTF-8 for every byte read (three for two).
    const std::size_t base = out.size();
    out.resize(base + 2 * (n - i));
    char* p = out.data() + base;
    while (i < n) {
        if (bytes[i] < 0x80) {
            *p++ = static_cast<char>(bytes[i++]);
            continue;
        }
        if (i + 1 == n) break;
        const std::uint32_t entry = table.lookup(bytes[i], bytes[i + 1]);
        if (entry <= DecodeTable::kAskIconv) break;
        const unsigned len = entry & 0xFF;
        for (unsigned k = 0; k < len; ++k) *p++ = static_cast<char>((entry >> (8 * (k + 1))) & 0xFF);
        i += 2;
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    if (i == n) return;
    // After a whole character the converter starts from its initial state: the rest converts
    // as it would have inside the whole text.
    iconvAppend(out, gbText.substr(i));
}

char* writePlainUtf8(char* out, std::string_view gbText, const std::array<bool, 128>& keepAscii) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(gbText.data());
    const auto* const end = bytes + gbText.size();
    DecodeTable& table = decodeTable();
    while (bytes != end) {
        const unsigned b = *bytes;
        if (b < 0x80) {
            if (!keepAscii[b]) return nullptr;
            *out++ = static_cast<char>(b);
            ++bytes;
            continue;
        }
        if (bytes + 1 == end) return nullptr;
        const std::uint32_t entry = table.lookup(b, bytes[1]);
        if (entry <= DecodeTable::kAskIconv) return nullptr;
        // Four bytes stored whatever the length (at most 1.5 bytes written for each read, so
        // the room allows it): one store instead of a loop.
        static_assert(std::endian::native == std::endian::little, "the entry's bytes in order");
        const std::uint32_t utf8 = entry >> 8;
        std::memcpy(out, &utf8, 4);
        out += entry & 0xFF;
        bytes += 2;
    }
    return out;
}

std::string toUtf8(std::string_view gbText) {
    std::string out;
    out.reserve(gbText.size() * 3 / 2);
    appendUtf8(out, gbText);
    return out;
}

namespace detail {

std::string toUtf8ByIconv(std::string_view gbText) {
    std::string out;
    iconvAppend(out, gbText);
    return out;
}

} // namespace detail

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
