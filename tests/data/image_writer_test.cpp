// The shared test image writer against the image made here by hand: the same records give
// the same bytes, and its field writers fill a field as the readers expect.

#include "hand_image.h"
#include "image_writer.h"

#include "data/record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace mocheng::testing {
namespace {

using data::Table;

// The hand-made image is cut back into records by its own header, and these are fed to the writer
// in table order.
TEST(ImageWriter, WritesTheHandMadeNetworkByteForByte) {
    const std::string hand = smallNetwork().bytes(20270110);
    ImageWriter writer(20270110);
    std::size_t at = data::kHeaderSize;
    for (int t = 0; t < data::kTableCount; ++t) {
        std::uint32_t length = 0;
        // Lengths are stored lowest byte first, so the bytes are taken from the highest down; the
        // unsigned cast keeps a byte of 0x80 or more from being sign-extended.
        for (int b = 3; b >= 0; --b) length = length << 8 | static_cast<unsigned char>(hand[4 * t + b]);
        const std::size_t size = static_cast<std::size_t>(data::kRecordSize[t]);
        for (std::size_t r = 0; r < length / size; ++r, at += size)
            writer.append(static_cast<Table>(t), hand.substr(at, size));
    }
    // The records must use up the image exactly, with no bytes left over in the area.
    ASSERT_EQ(at, hand.size());
    EXPECT_EQ(writer.bytes(), hand);
}

TEST(ImageWriter, FieldsAreCutPaddedAndZeroFilledAsTheReadersExpect) {
    // The field covers bytes 2 to 6 of ten, so the dots on both sides show a write that strays
    // outside it.
    const data::Field f{2, 5};
    const struct {
        const char* name;
        void (*write)(std::string&, data::Field);
        const char* expected;
        int number; // what numberField reads back
    } cases[] = {
        {"left", [](std::string& r, data::Field g) { put(r, g, "K1"); }, "..K1   ...", 0},
        {"right", [](std::string& r, data::Field g) { put(r, g, "K1", true); }, "..   K1...", 0},
        {"cut", [](std::string& r, data::Field g) { put(r, g, "1234567"); }, "..12345...", 12345},
        {"number", [](std::string& r, data::Field g) { putNumber(r, g, 42); }, "..00042...", 42},
        {"negative", [](std::string& r, data::Field g) { putNumber(r, g, -7); }, "..-0007...", -7},
    };
    for (const auto& c : cases) {
        std::string record(10, '.');
        c.write(record, f);
        EXPECT_EQ(record, c.expected) << c.name;
        // Text such as K1 reads back as 0, while -7 keeps its sign because the minus takes the
        // first of the five places and zeros fill the gap.
        EXPECT_EQ(data::numberField(record, f), c.number) << c.name;
    }
}

TEST(ImageWriter, NewRecordsAreBlankAndCounted) {
    ImageWriter writer;
    EXPECT_EQ(writer.nextIndex(Table::Stations), 0);
    const std::string& r = writer.add(Table::Stations);
    EXPECT_EQ(r, std::string(static_cast<std::size_t>(data::recordSize(Table::Stations)), ' '));
    // nextIndex gives the number the coming record will have, so the first add moves it from 0 to
    // 1.
    EXPECT_EQ(writer.nextIndex(Table::Stations), 1);
    data::TimetableDb db;
    writer.loadInto(db);
    EXPECT_EQ(db.recordCount(Table::Stations), 1);
}

} // namespace
} // namespace mocheng::testing
