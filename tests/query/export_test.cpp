// The two export files: the CSV named after the query and kelubcx.txt, from the list as shown.
#include "query/display_columns.h"
#include "query/export_files.h"
#include "search_network.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace mocheng::query::testing {
namespace {

namespace fs = std::filesystem;

// The eighteen columns of one list item, UTF-8; the sleeper columns and 软座 given.
std::vector<std::string> item(std::string softSeat, std::string hardSleeper, std::string softSleeper) {
    // The list packs the berth prices into two slash-joined cells, hardSleeper at index 13 and
    // softSleeper at 14; softSeat is at 10. The CSV spreads them over three and two fields, so 13
    // + 3 + 2 gives its eighteen columns, while the text file keeps the first fifteen cells as
    // they are. The last three cells appear in neither file.
    return {" K1", "北京-上海", "特快", "北京", "08:00",     "上海",      "20:00",      "1463",  "12:00",
            "150", softSeat,    "－",   "－",   hardSleeper, softSleeper, "非每日开行", "08:00", "K1/K2"};
}

std::vector<std::string> splitFields(const std::string& line, char separator) {
    std::vector<std::string> out;
    std::string field;
    // getline yields no empty field after a closing separator, so "a,b," gives two fields, not
    // three. Quotes mean nothing here, so this suits only lines without quoted cells; csvFields
    // handles the others.
    std::istringstream in(line);
    while (std::getline(in, field, separator)) out.push_back(field);
    return out;
}

// Gives each test a session with a loaded network and a directory of its own, which the exports
// take as their target and whose whole content the tests can therefore count.
class ExportTest : public SessionTest {
protected:
    void SetUp() override {
        NetworkBuilder b;
        b.addStation("北京");
        load(b);
        // The process id and the test name keep test processes running side by side out of each
        // other's directory.
        dir = fs::temp_directory_path() / ("mocheng-export-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    // remove_all deletes symbolic links themselves and does not follow them, so planted links are
    // cleared without touching their targets.
    void TearDown() override { fs::remove_all(dir); }

    void list(const std::vector<std::string>& texts) {
        std::vector<std::string> gbTexts;
        for (const std::string& t : texts) gbTexts.push_back(g(t));
        // The views point into gbTexts, so they are made only once it has stopped growing; a
        // reallocation would leave them dangling. Both vectors must outlive the appendRow call.
        std::vector<std::string_view> views(gbTexts.begin(), gbTexts.end());
        // A negative result counts as failure. The assertion leaves only this helper, so the
        // calling test still runs on, already marked as failed.
        ASSERT_GE(s().tableForView().appendRow(views), 0);
    }
    static std::string read(const fs::path& p) {
        // Binary mode keeps CR LF as written, so the bytes can be compared with the export text. A
        // file that cannot be opened reads as an empty string.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
};

TEST_F(ExportTest, ACsvLineWithoutSleepersHasTheEighteenFieldsOfTheHeader) {
    list(item("－", "－", "－"));
    const std::string csv = csvExportText(s().table());
    const std::size_t headerEnd = csv.find("\r\n");
    ASSERT_NE(headerEnd, std::string::npos);
    const std::string header = u(csv.substr(0, headerEnd));
    EXPECT_EQ(header, "车次,始发-终到,列车等级,发站,发时,到站,到时,里程,历时,硬座,软座,二等,一等,"
                      "硬卧上,硬卧中,硬卧下,软卧上,软卧下,");
    // Takes the single record between the header's CR LF and the final one: two bytes skipped in
    // front and two dropped behind, hence headerEnd + 4 less than the size. With more than one
    // item in the list this would span several records.
    const std::string line = u(csv.substr(headerEnd + 2, csv.size() - headerEnd - 4));
    // Eight dashes follow 150: three from 软座, 二等 and 一等, then five from only two sleeper cells,
    // because a lone dash is repeated for each berth.
    EXPECT_EQ(line, " K1,北京-上海,特快,北京,08:00,上海,20:00,1463,12:00,150,－,－,－,－,－,－,－,－,");
    EXPECT_EQ(splitFields(line, ',').size(), 18u);
    EXPECT_EQ(splitFields(header, ',').size(), 18u);
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
    // 备注, 排序 and 全车次 stay out.
    EXPECT_EQ(line.find("非每日开行"), std::string::npos);
}

// Fields of one CSV line by RFC 4180: quoted fields may hold commas, quotes ("") and line
// breaks; every field is followed by ",", so the line's last comma ends the last field.
std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote stands for one quote, and ++i steps over the second. Testing this
            // before the closing quote matters: otherwise "say ""hi""" would end after its first
            // word.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                field += line[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"' && field.empty() && !wasQuoted) {
            // A quote opens a quoted field only as the field's first character; later in an
            // unquoted field it is ordinary text.
            quoted = wasQuoted = true;
        } else if (c == ',') {
            out.push_back(field);
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    // EXPECT is used because the ASSERT macros return without a value and so fit only void
    // functions. A malformed line is reported and the fields found so far are still returned.
    EXPECT_FALSE(quoted) << line;
    EXPECT_TRUE(field.empty()) << "text after the last comma: " << line;
    return out;
}

// The CSV text's records after the header (CR LF ends a record outside quotes).
std::vector<std::vector<std::string>> csvRecords(const std::string& csv) {
    // The header is kept as record 0, so a list of one item gives two records and its cells are in
    // records[1].
    std::vector<std::vector<std::string>> records;
    std::size_t from = 0;
    bool quoted = false;
    for (std::size_t i = 0; i + 1 < csv.size(); ++i) {
        // Every quote flips the state. A doubled quote flips it twice and leaves it unchanged, so
        // a CR LF inside a quoted cell does not end the record.
        if (csv[i] == '"') quoted = !quoted;
        if (!quoted && csv[i] == '\r' && csv[i + 1] == '\n') {
            records.push_back(csvFields(csv.substr(from, i - from)));
            from = i + 2;
        }
    }
    // The start of the next record reaches the end of the text only if a CR LF outside quotes
    // closed the last one.
    EXPECT_EQ(from, csv.size()) << "the text does not end with CR LF";
    return records;
}

TEST_F(ExportTest, EveryLineHasTheHeadersEighteenFields) {
    const struct {
        const char *softSeat, *hardSleeper, *softSleeper;
        std::vector<std::string> berths; // fields 硬卧上 .. 软卧下
    } cases[] = {
        {"－", "－", "－", {"－", "－", "－", "－", "－"}},
        {"80", "－", "－", {"－", "－", "－", "－", "－"}},
        {"80", "48.5/51.5/53.5", "－", {"48.5", "51.5", "53.5", "－", "－"}},
        {"80", "48.5/51.5/53.5", "71.5/75.5", {"48.5", "51.5", "53.5", "71.5", "75.5"}},
        {"80", "－", "71.5/75.5", {"－", "－", "－", "71.5", "75.5"}},
        // Texts of another shape still give the header's fields.
        {"80", "48.5/51.5", "71.5", {"48.5", "51.5", "", "71.5", ""}},
        {"80", "1/2/3/4", "5/6/7", {"1", "2", "3/4", "5", "6/7"}},
    };
    for (const auto& c : cases) {
        // Without clearing, the rows of earlier cases would stay and the count of two records
        // would fail from the second case on.
        s().clearList();
        list(item(c.softSeat, c.hardSleeper, c.softSleeper));
        const auto records = csvRecords(u(csvExportText(s().table())));
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].size(), 18u);
        ASSERT_EQ(records[1].size(), 18u) << c.hardSleeper << " " << c.softSleeper;
        EXPECT_EQ(records[1][10], c.softSeat);
        // Fields 13 to 17 are the berths. Missing parts become empty fields and surplus ones stay
        // in the last field of their group: "48.5/51.5" gives 48.5, 51.5 and an empty field,
        // "1/2/3/4" gives 1, 2 and 3/4.
        EXPECT_EQ(std::vector<std::string>(records[1].begin() + 13, records[1].end()), c.berths)
            << c.hardSleeper << " " << c.softSleeper;
    }
}

TEST_F(ExportTest, CellsAreQuotedAndFormulasKeptAsText) {
    // Two rules meet here. A comma, quote, CR or LF puts the cell in quotes; a leading =, +, -, @,
    // tab or CR puts an apostrophe in front, inside any quotes. Plain negative numbers such as
    // -12.5 are exempt, but "-", "-1+2" and "+86" are not, and an = further in, as in a=b, changes
    // nothing.
    const struct {
        const char* cell;
        const char* field; // as written, without its ","
    } cases[] = {
        {"北京", "北京"},
        {" K1", " K1"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"=1+1", "'=1+1"},
        {"=1,\"x\"", "\"'=1,\"\"x\"\"\""},
        {"+86", "'+86"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"-1+2", "'-1+2"},
        {"-", "'-"},
        {"-12", "-12"},
        {"-12.5", "-12.5"},
        {"12.5", "12.5"},
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string out;
        appendCsvField(out, c.cell);
        EXPECT_EQ(out, std::string(c.field) + ",") << c.cell;
    }
}

// Names a station list may hold, through the whole export: every line keeps the header's
// fields and every cell reads back as it was, with the ' of a formula in front.
TEST_F(ExportTest, HostileNamesKeepTheLinesShape) {
    const char* names[] = {"=1,\"x\"", "a,b", "\"", "x\r\ny", "=HYPERLINK(\"http://x\")", "+1", "@x", "-x", "\t"};
    for (const char* name : names) {
        std::vector<std::string> cells = item("－", "48.5/51.5/53.5", "－");
        // The name goes in as a station and as the train number. Replacing cell 0 whole also drops
        // its usual leading space, so the name's first character really opens the field.
        cells[3] = name;
        cells[0] = name;
        s().clearList();
        list(cells);
        // The text is parsed as GB 2312 bytes. Both bytes of a Chinese character there have the
        // high bit set, so none can pass for a comma, quote or line break.
        const auto records = csvRecords(csvExportText(s().table()));
        ASSERT_EQ(records.size(), 2u) << name;
        ASSERT_EQ(records[1].size(), 18u) << name;
        // The exemption for negative numbers needs no handling, since "-x" is not a number and
        // "+1" is marked regardless.
        const std::string expected = (std::string("=+@-\t\r").find(name[0]) != std::string::npos ? "'" : "") + g(name);
        EXPECT_EQ(records[1][0], expected) << name;
        EXPECT_EQ(records[1][3], expected) << name;
    }
}

TEST_F(ExportTest, TheTextFileKeepsEveryCellVerbatim) {
    list(item("－", "－", "－"));
    const std::string text = u(tabExportText(s().table()));
    EXPECT_EQ(text, "车次\t始发-终到\t列车等级\t发站\t发时\t到站\t到时\t里程\t历时\t硬座\t软座\t二等\t一等\t"
                    "硬卧上/中/下\t软卧上/下\t\r\n"
                    " K1\t北京-上海\t特快\t北京\t08:00\t上海\t20:00\t1463\t12:00\t150\t－\t－\t－\t－\t－\t\r\n");
    // The name of this file is fixed whatever the query, and the message gives the bare name,
    // whereas the CSV message gives the full path.
    const ExportResult r = exportTabText(s(), dir);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(u(r.message), "导出成功，文件名为kelubcx.txt");
    EXPECT_EQ(u(read(dir / "kelubcx.txt")), text);
}

TEST_F(ExportTest, TheCsvFileIsNamedAfterTheQuery) {
    // All four inputs are filled at once, so each name shows which of them the mode uses: the
    // departure-arrival pair, the train number, or for arrivals the station alone.
    s().setInputText(query::Input::Departure, g("北京"));
    s().setInputText(query::Input::Arrival, g("上海"));
    s().setInputText(query::Input::TrainNumber, g("K1"));
    s().setInputText(query::Input::Station, g("天津"));
    const struct {
        QueryMode mode;
        const char* name;
    } cases[] = {{QueryMode::StationToStation, "北京-上海.csv"},  {QueryMode::TrainNumber, "K1.csv"},
                 {QueryMode::TrainBetweenStations, "K1.csv"},     {QueryMode::AllFares, "北京-上海.csv"},
                 {QueryMode::TransferSecondLeg, "北京-上海.csv"}, {QueryMode::TimetableDepartures, "北京-上海.csv"},
                 {QueryMode::TimetableArrivals, "天津.csv"}};
    for (const auto& c : cases) {
        s().setMode(c.mode);
        EXPECT_EQ(u(csvFileName(s())), c.name) << modeNumber(c.mode);
    }

    // The names above need no rows, but an export does: with an empty list nothing would be
    // written.
    list(item("－", "－", "－"));
    s().setMode(query::QueryMode::StationToStation);
    const ExportResult r = exportCsv(s(), dir);
    ASSERT_TRUE(r.written) << u(r.message);
    EXPECT_EQ(r.path, dir / "北京-上海.csv");
    EXPECT_EQ(read(r.path), csvExportText(s().table()));
    EXPECT_EQ(u(r.message), "导出成功，文件名为" + r.path.string());
}

TEST_F(ExportTest, TypedTextNeverLeavesTheWorkingDirectory) {
    list(item("－", "－", "－"));
    s().setMode(query::QueryMode::TrainNumber);
    for (const char* typed : {"../K1", "..", ".", "a/b", "..\\..\\K1", "/etc/passwd", "K1\n2", "c:K1"}) {
        s().setInputText(query::Input::TrainNumber, g(typed));
        const std::string name = u(csvFileName(s()));
        // A separator must not survive: joining dir with a name such as /etc/passwd would discard
        // dir altogether.
        EXPECT_EQ(name.find('/'), std::string::npos) << typed;
        // Checked by itself because a POSIX path treats the backslash as an ordinary character, so
        // the filename comparison below would let it through.
        EXPECT_EQ(name.find('\\'), std::string::npos) << typed;
        EXPECT_EQ(fs::path(name).filename().string(), name) << typed;
        EXPECT_NE(name, ".") << typed;
        EXPECT_NE(name, "..") << typed;
        const ExportResult r = exportCsv(s(), dir);
        // Awkward input must still produce a file under an altered name, not make the export fail.
        ASSERT_TRUE(r.written) << typed << ": " << u(r.message);
        EXPECT_EQ(r.path.parent_path(), dir) << typed;
        EXPECT_TRUE(fs::is_regular_file(r.path)) << typed;
    }
}

TEST_F(ExportTest, AFileThatCannotBeCreatedIsNoSuccess) {
    list(item("－", "－", "－"));
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the exports try to use it as a directory.
    std::ofstream(dir / "plain-file") << "x";
    for (const fs::path& where : {dir / "plain-file", dir / "missing" / "deeper"}) {
        for (const ExportResult& r : {exportCsv(s(), where), exportTabText(s(), where)}) {
            EXPECT_FALSE(r.written) << where;
            EXPECT_FALSE(r.message.empty()) << where;
            EXPECT_EQ(u(r.message).find("导出成功"), std::string::npos) << u(r.message);
        }
    }
    // The one entry is plain-file, which also shows that the exports did not create the missing
    // directories.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1); // no partial files
}

// A link planted under the target's name or under any name an export might use for its
// temporary file is never written through; the target is replaced by the new file.
TEST_F(ExportTest, AnExportNeverWritesThroughALink) {
    list(item("－", "－", "－"));
    s().setMode(query::QueryMode::TrainNumber);
    s().setInputText(query::Input::TrainNumber, g("G1"));
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "keep";
    for (const char* planted : {"G1.csv", "G1.csv.part", "G1.csv.tmp", ".G1.csv.tmp"})
        fs::create_symlink(victim, dir / planted);
    // This link dangles: opening it for writing would create nowhere, which the check further down
    // would find.
    fs::create_symlink(dir / "nowhere", dir / "kelubcx.txt");

    const ExportResult csv = exportCsv(s(), dir);
    const ExportResult tab = exportTabText(s(), dir);
    ASSERT_TRUE(csv.written) << u(csv.message);
    ASSERT_TRUE(tab.written) << u(tab.message);
    EXPECT_EQ(read(victim), "keep");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    for (const fs::path& p : {dir / "G1.csv", dir / "kelubcx.txt"}) {
        // is_symlink looks at the entry itself while is_regular_file follows links, so the second
        // check alone would accept a link to a regular file.
        EXPECT_FALSE(fs::is_symlink(p)) << p;
        EXPECT_TRUE(fs::is_regular_file(p)) << p;
    }
    EXPECT_EQ(read(dir / "G1.csv"), csvExportText(s().table()));
    // Readable as any file the user makes, not only by the owner.
    const auto perms = fs::status(dir / "G1.csv").permissions();
    // The mask can be read only by setting it, so it is put back at once. It belongs to the whole
    // process, and files created by another thread in between would get the wrong mode.
    const ::mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this expects 0644; a temporary file left at 0600 would fail.
    EXPECT_EQ(static_cast<::mode_t>(perms), 0666 & ~mask);
}

// Many exports of one name at once: each writes its own temporary file, every one succeeds,
// the file ends whole (one export's bytes), and no temporary file stays behind.
TEST_F(ExportTest, ConcurrentExportsOfOneNameAllSucceed) {
    for (int i = 0; i < 300; ++i) list(item("－", "48.5/51.5/53.5", "71.5/75.5"));
    s().setMode(query::QueryMode::TrainNumber);
    s().setInputText(query::Input::TrainNumber, g("G1"));
    constexpr int kExports = 50;
    // Sized before the threads start, so each writes its own element and nothing is reallocated.
    // The index is captured by value because the loop goes on changing i.
    std::vector<ExportResult> results(kExports);
    std::vector<std::thread> threads;
    for (int i = 0; i < kExports; ++i)
        threads.emplace_back([&, i] { results[i] = i % 2 ? exportCsv(s(), dir) : exportTabText(s(), dir); });
    // The results may be read only after every join, which also makes the threads' writes visible
    // here.
    for (std::thread& t : threads) t.join();
    for (const ExportResult& r : results) EXPECT_TRUE(r.written) << u(r.message);
    EXPECT_EQ(read(dir / "G1.csv"), csvExportText(s().table()));
    EXPECT_EQ(read(dir / "kelubcx.txt"), tabExportText(s().table()));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"G1.csv", "kelubcx.txt"}));
}

// A target that cannot be replaced (a directory of that name) is a failure that says why,
// and the temporary file is gone.
TEST_F(ExportTest, AFailedRenameSaysWhyAndLeavesNothing) {
    list(item("－", "－", "－"));
    s().setMode(query::QueryMode::TrainNumber);
    s().setInputText(query::Input::TrainNumber, g("G1"));
    // A regular file cannot be renamed over a directory, so the export gets as far as replacing
    // the target and fails there.
    fs::create_directories(dir / "G1.csv" / "inside");
    const ExportResult r = exportCsv(s(), dir);
    EXPECT_FALSE(r.written);
    // rfind with position 0 tests for a prefix. The size check after it requires some reason
    // behind the colon without fixing its wording.
    EXPECT_EQ(u(r.message).rfind("导出失败，无法写入文件G1.csv：", 0), 0u) << u(r.message);
    EXPECT_GT(u(r.message).size(), std::string("导出失败，无法写入文件G1.csv：").size());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

TEST_F(ExportTest, AnEmptyListWritesNothingAndSaysNothing) {
    const ExportResult r = exportCsv(s(), dir);
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.message.empty());
    EXPECT_TRUE(fs::is_empty(dir));
}

} // namespace
} // namespace mocheng::query::testing
