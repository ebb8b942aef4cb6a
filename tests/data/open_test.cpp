// Opening a data file: only regular files, only the bytes of the tables and the seal, and
// the seal compared when there is one.
#include "data/seal.h"
#include "data/timetable_db.h"
#include "hand_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace mocheng::data {
namespace {

namespace fs = std::filesystem;

class OpenFile : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("mocheng-open-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
        return dir / name;
    }
};

std::string sealed(std::string image) {
    appendSeal(image);
    return image;
}

bool isOneLine(const std::string& s) { return !s.empty() && s.find('\n') == std::string::npos; }

// A FIFO would block a reader until some writer came; a directory or a device is no data
// file either. Each is refused at once with its kind named.
TEST_F(OpenFile, OnlyARegularFileIsOpened) {
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path path;
        const char* kind;
    };
    for (const Case& c : {Case{fifo, "a FIFO"}, Case{dir, "a directory"}, Case{"/dev/zero", "a device"}}) {
        TimetableDb db;
        const LoadError e = db.loadFile(c.path);
        EXPECT_EQ(e.kind, LoadError::Kind::Unreadable) << c.path;
        EXPECT_NE(e.message.find(std::string(c.kind) + ", not a regular file"), std::string::npos) << e.message;
        EXPECT_TRUE(isOneLine(e.message)) << e.message;
        EXPECT_TRUE(db.empty());
        EXPECT_EQ(readDataVersion(c.path), "20070323");
    }
}

// Bytes past the tables (and the seal) are never read: a file with 2 GiB of zeros after
// them opens with only its own bytes held, sealed or not.
TEST_F(OpenFile, BytesPastTheTablesAndTheSealAreNotRead) {
    const std::string plain = testing::smallNetwork().bytes();
    for (const std::string& image : {plain, sealed(plain)}) {
        const fs::path file = write("kelu.dll", image);
        fs::resize_file(file, image.size() + (std::uintmax_t{2} << 30)); // sparse: no disk used
        TimetableDb db;
        ASSERT_FALSE(db.loadFile(file));
        EXPECT_EQ(db.image(), image);
        EXPECT_EQ(db.sealState(), image.size() == plain.size() ? SealState::None : SealState::Intact);
        EXPECT_EQ(db.recordCount(Table::Stops), 5);
    }
}

// The seal covers every byte before its checksum: a change anywhere there is refused, with
// the file left unopened; check can still open it and say so.
TEST_F(OpenFile, ASealThatDoesNotMatchIsRefused) {
    const std::string good = sealed(testing::smallNetwork().bytes());
    const std::size_t sealAt = good.size() - kSealSize;
    struct Case {
        const char* name;
        std::size_t offset;
    };
    const Case cases[] = {
        {"DataVersion", kDataVersionOffset},
        {"FirstRecordByte", kHeaderSize},
        {"LastRecordByte", sealAt - 1},
        {"NulBitsOfTheSeal", sealAt + 12},
        {"ChecksumItself", sealAt + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = good;
        bad[c.offset] = static_cast<char>(bad[c.offset] ^ 0x01);
        TimetableDb db;
        const LoadError e = db.loadBytes(bad);
        EXPECT_EQ(e.kind, LoadError::Kind::Damaged);
        EXPECT_EQ(e.message, "the data file is damaged: its seal does not match its contents");
        EXPECT_TRUE(db.empty());
        ASSERT_FALSE(db.loadBytes(bad, SealCheck::Report));
        EXPECT_EQ(db.sealState(), SealState::Broken);
        EXPECT_EQ(db.recordCount(Table::Stops), 5);
    }
    TimetableDb db;
    ASSERT_FALSE(db.loadFile(write("kelu.dll", good)));
    EXPECT_EQ(db.sealState(), SealState::Intact);
}

// A seal that is not where the header says the tables end means the header or the file's
// length changed; a seal of a version we do not know cannot be judged.
TEST_F(OpenFile, ASealOutOfPlaceOrOfAnotherVersionIsRefused) {
    const std::string good = sealed(testing::smallNetwork().bytes());
    std::string shorter = good; // Stops declared one record short: the tables end early
    shorter[4 * 9] = static_cast<char>(shorter[4 * 9] - 34);
    std::string inserted = good; // a byte more inside the tables
    inserted.insert(kHeaderSize + 3, 1, ' ');
    std::string version = good;
    version[good.size() - kSealSize + 8] = 2;
    struct Case {
        const char* name;
        const std::string& image;
        const char* reason;
    };
    for (const Case& c : {Case{"LengthShortened", shorter, "its tables do not end where its seal begins"},
                          Case{"ByteInserted", inserted, "its tables do not end where its seal begins"},
                          Case{"UnknownVersion", version, "its seal has the unknown version 2"}}) {
        TimetableDb db;
        EXPECT_EQ(db.loadBytes(c.image).message, std::string("the data file is damaged: ") + c.reason) << c.name;
        ASSERT_FALSE(db.loadBytes(c.image, SealCheck::Report)) << c.name;
        EXPECT_EQ(db.sealState(), SealState::Broken) << c.name;
        EXPECT_EQ(db.sealProblem(), c.reason) << c.name;
    }
}

// The seal tells which tables hold a NUL, so that they need not be searched at open: the
// records read the same as from the unsealed file.
TEST(Seal, ItsNulBitsGiveTheSameRecordsAsASearch) {
    auto image = testing::smallNetwork();
    image.patch(Table::Stations, 1, 45, std::string(1, '\0'));
    image.patch(Table::FeeExemptStations, 0, 12, std::string(1, '\0'));
    const std::string plain = image.bytes();
    const std::string withSeal = sealed(plain);
    EXPECT_EQ(readSeal(std::string_view(withSeal).substr(plain.size()))->nulTables,
              1u << static_cast<int>(Table::Stations) | 1u << static_cast<int>(Table::FeeExemptStations));
    TimetableDb a, b;
    ASSERT_FALSE(a.loadBytes(plain));
    ASSERT_FALSE(b.loadBytes(withSeal));
    EXPECT_EQ(b.sealState(), SealState::Intact);
    for (int t = 0; t < kTableCount; ++t)
        for (int i = 0; i < a.recordCount(t); ++i) EXPECT_EQ(a.readRecord(t, i), b.readRecord(t, i)) << t << " " << i;
    EXPECT_EQ(b.readRecord(Table::Stations, 1).size(), 45u);
    EXPECT_EQ(withoutSeal(withSeal), plain);
    EXPECT_EQ(withoutSeal(plain), plain);
}

} // namespace
} // namespace mocheng::data
