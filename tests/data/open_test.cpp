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
    fs::path dir = fs::temp_directory_path() / ("mocheng-open-" + std::to_string(::getpid()) + "-" +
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

// A version 1 seal (earlier builds) covers every byte before its checksum: a change
// anywhere there is refused at open, with the file left unopened; check can still open it
// and say so.
TEST_F(OpenFile, AVersion1SealThatDoesNotMatchIsRefused) {
    std::string good = testing::smallNetwork().bytes();
    appendSeal(good, 1);
    const std::size_t sealAt = good.size() - kSealSize;
    struct Case {
        const char* name;
        std::size_t offset;
    };
    const Case cases[] = {
        {"DataVersion", kDataVersionOffset}, {"FirstRecordByte", kHeaderSize}, {"LastRecordByte", sealAt - 1},
        {"NulBitsOfTheSeal", sealAt + 12},   {"ChecksumItself", sealAt + 20},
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
    EXPECT_EQ(db.readRecord(Table::Stops, 0).size(), 34u);
}

// The block seal: the header and the block list are checked at open; a block when a record
// in it is first read, so a change inside the tables shows then, naming the table read.
TEST_F(OpenFile, ABlockSealThatDoesNotMatchIsRefusedAtOpenOrAtTheFirstRead) {
    const std::string good = sealed(testing::smallNetwork().bytes());
    const std::size_t sealAt = good.size() - sealOf(testing::smallNetwork().bytes()).size();
    struct Case {
        const char* name;
        std::size_t offset;
        bool atOpen;
    };
    const Case cases[] = {
        {"DataVersion", kDataVersionOffset, true},       {"NulBitsOfTheSeal", sealAt + 12, true},
        {"BlockChecksum", sealAt + kSealSize + 3, true}, {"BlockListChecksum", good.size() - 10, true},
        {"FirstRecordByte", kHeaderSize, false},         {"LastRecordByte", sealAt - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = good;
        bad[c.offset] = static_cast<char>(bad[c.offset] ^ 0x01);
        TimetableDb db;
        const LoadError e = db.loadBytes(bad);
        if (c.atOpen) {
            EXPECT_EQ(e.message, "the data file is damaged: its seal does not match its contents");
            EXPECT_TRUE(db.empty());
        } else {
            ASSERT_FALSE(e) << e.message;
            EXPECT_FALSE(db.damage());
            EXPECT_EQ(db.readRecord(Table::Stops, 0), ""); // the whole small file is one block
            const LoadError later = db.damage();
            EXPECT_EQ(later.kind, LoadError::Kind::Damaged);
            EXPECT_EQ(later.message, "the data file is damaged: table Stops does not match its seal");
            EXPECT_EQ(db.readRecord(Table::Stations, 0), "");
            EXPECT_EQ(db.damage().message, later.message); // the first table found stays named
        }
        // The check opens it and says why, with the damaged table named where it is one.
        ASSERT_FALSE(db.loadBytes(bad, SealCheck::Report));
        EXPECT_EQ(db.sealState(), SealState::Broken);
        EXPECT_EQ(db.sealProblem().rfind("its seal does not match its contents", 0), 0u) << db.sealProblem();
        EXPECT_EQ(db.recordCount(Table::Stops), 5);
        EXPECT_EQ(db.readRecord(Table::Stops, 0).size(), 34u);
    }
    TimetableDb db;
    ASSERT_FALSE(db.loadFile(write("kelu.dll", good)));
    EXPECT_EQ(db.sealState(), SealState::Intact);
    EXPECT_EQ(db.readRecord(Table::Stops, 0).size(), 34u);
    EXPECT_FALSE(db.checkAllBlocks());
}

// A run of records read without readRecord's checks: only a run inside its table, and in a
// file sealed by blocks only once its blocks were checked and passed; the texts are
// readRecord's, a record cut at a NUL included.
TEST(RecordRun, IsReadyOnlyInsideItsTableAndInPassedBlocks) {
    auto image = testing::smallNetwork();
    image.patch(Table::Stops, 2, 20, std::string(1, '\0'));
    const std::string plain = image.bytes();
    TimetableDb db;
    ASSERT_FALSE(db.loadBytes(plain));
    const int count = db.recordCount(Table::Stops);
    ASSERT_GT(count, 2);
    struct Run {
        long long first, last;
        bool ready;
    };
    const Run runs[] = {{0, count - 1, true}, {2, 2, true},       {-1, 1, false},
                        {0, count, false},    {3, 2, false},      {count, count, false}};
    for (const Run& r : runs) EXPECT_EQ(db.recordsReady(Table::Stops, r.first, r.last), r.ready) << r.first << " " << r.last;
    EXPECT_FALSE(db.recordsReady(static_cast<Table>(kTableCount), 0, 0));
    for (int i = 0; i < count; ++i) EXPECT_EQ(db.readReadyRecord(Table::Stops, i), db.readRecord(Table::Stops, i)) << i;
    EXPECT_EQ(db.readReadyRecord(Table::Stops, 2).size(), 20u);

    const std::string good = sealed(plain);
    ASSERT_FALSE(db.loadBytes(good));
    EXPECT_FALSE(db.recordsReady(Table::Stops, 0, count - 1)); // no block checked yet
    EXPECT_EQ(db.readRecord(Table::Stops, 0).size(), 34u);   // checks the one block
    EXPECT_TRUE(db.recordsReady(Table::Stops, 0, count - 1));

    std::string bad = good;
    bad[kHeaderSize] = static_cast<char>(bad[kHeaderSize] ^ 0x01);
    ASSERT_FALSE(db.loadBytes(bad));
    EXPECT_EQ(db.readRecord(Table::Stops, 0), "");
    EXPECT_FALSE(db.recordsReady(Table::Stops, 0, count - 1)); // a failed block stays unready
}

// A seal that is not where the header says the tables end means the header or the file's
// length changed; a seal of a version we do not know, or one cut short, cannot be judged.
TEST_F(OpenFile, ASealOutOfPlaceOrOfAnotherVersionIsRefused) {
    const std::string plain = testing::smallNetwork().bytes();
    std::string v1 = plain;
    appendSeal(v1, 1);
    for (const std::string& good : {sealed(plain), v1}) {
        const std::size_t sealAt = plain.size();
        SCOPED_TRACE(good.size() == v1.size() ? "version 1" : "version 2");
        std::string shorter = good; // Stops declared one record short: the tables end early
        shorter[4 * 9] = static_cast<char>(shorter[4 * 9] - 34);
        std::string inserted = good; // a byte more inside the tables
        inserted.insert(kHeaderSize + 3, 1, ' ');
        std::string version = good;
        version[sealAt + 8] = 3;
        std::string cut = good.substr(0, good.size() - 1);
        std::string blocks = good; // version 2: a block count that does not fit the tables
        if (good.size() != v1.size()) blocks[sealAt + 20] = static_cast<char>(blocks[sealAt + 20] + 1);
        struct Case {
            const char* name;
            const std::string& image;
            const char* reason;
        };
        const char* cutReason = good.size() == v1.size() ? "its tables do not end where its seal begins"
                                                         : "its seal is cut short or does not fit its tables";
        std::vector<Case> cases = {{"LengthShortened", shorter, "its tables do not end where its seal begins"},
                                   {"ByteInserted", inserted, "its tables do not end where its seal begins"},
                                   {"UnknownVersion", version, "its seal has the unknown version 3"}};
        if (good.size() != v1.size()) {
            cases.push_back({"CutShort", cut, cutReason});
            cases.push_back({"BlockCount", blocks, "its seal is cut short or does not fit its tables"});
        }
        for (const Case& c : cases) {
            TimetableDb db;
            EXPECT_EQ(db.loadBytes(c.image).message, std::string("the data file is damaged: ") + c.reason) << c.name;
            ASSERT_FALSE(db.loadBytes(c.image, SealCheck::Report)) << c.name;
            EXPECT_EQ(db.sealState(), SealState::Broken) << c.name;
            EXPECT_EQ(db.sealProblem(), c.reason) << c.name;
        }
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
