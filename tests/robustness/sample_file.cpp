/*
 * Loads the sample data file once per process, keeps it sealed and unsealed, and edits images in
 * place for damage tests. Record offsets are summed from the header's table lengths, so patch
 * fields before changing the length of an earlier table.
 */
#include "sample_file.h"

#include "data/seal.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace mocheng::robustness {
namespace {

std::int32_t lengthAt(std::string_view image, int table) {
    std::uint32_t v = 0;
    // Lowest byte first in the file: 10 02 00 00 gives 0x210, or 528.
    for (int b = 3; b >= 0; --b) v = v << 8 | static_cast<unsigned char>(image[4 * table + b]);
    return static_cast<std::int32_t>(v);
}

} // namespace

const std::string& sealedSampleImage() {
    static const std::string image = [] {
        std::ifstream in(MOCHENG_SAMPLE_DATA, std::ios::binary);
        // A file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return image;
}

const std::string& sampleImage() {
    static const std::string image(data::withoutSeal(sealedSampleImage()));
    return image;
}

std::size_t recordOffset(std::string_view image, data::Table table, int index) {
    std::size_t offset = data::kHeaderSize;
    for (int t = 0; t < static_cast<int>(table); ++t) offset += static_cast<std::size_t>(lengthAt(image, t));
    return offset + static_cast<std::size_t>(index) * data::recordSize(table);
}

void patchField(std::string& image, data::Table table, int index, data::Field field, std::string_view value) {
    // Replaces as many bytes as it writes, so later records keep their offsets.
    image.replace(recordOffset(image, table, index) + field.offset, value.size(), value);
}

void setTableLength(std::string& image, data::Table table, int length) {
    const auto v = static_cast<std::uint32_t>(length);
    // A length of -1 is stored as four FF bytes.
    for (int b = 0; b < 4; ++b) image[4 * static_cast<int>(table) + b] = static_cast<char>(v >> (8 * b) & 0xFF);
}

} // namespace mocheng::robustness
