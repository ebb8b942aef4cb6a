// The two export files: the CSV named after the query and kelubcx.txt, from the list as shown.
#include "query/display_columns.h"
#include "query/export_files.h"
#include "search_network.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace mocheng::query::testing {
namespace {

namespace fs = std::filesystem;

// The eighteen columns of one list item, UTF-8; the sleeper columns and 软座 given.
std::vector<std::string> item(std::string softSeat, std::string hardSleeper, std::string softSleeper) {
    return {" K1", "北京-上海", "特快", "北京", "08:00", "上海", "20:00", "1463", "12:00",
            "150", softSeat, "－", "－", hardSleeper, softSleeper, "非每日开行", "08:00", "K1/K2"};
}

std::vector<std::string> splitFields(const std::string& line, char separator) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) out.push_back(field);
    return out;
}

class ExportTest : public SessionTest {
protected:
    void SetUp() override {
        NetworkBuilder b;
        b.addStation("北京");
        load(b);
        dir = fs::temp_directory_path() / ("mocheng-export-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void list(const std::vector<std::string>& texts) {
        std::vector<std::string> gbTexts;
        for (const std::string& t : texts) gbTexts.push_back(g(t));
        std::vector<std::string_view> views(gbTexts.begin(), gbTexts.end());
        ASSERT_GE(s().resultTable.appendRow(views), 0);
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
};

TEST_F(ExportTest, ACsvLineWithoutSleepersHasTheEighteenFieldsOfTheHeader) {
    list(item("－", "－", "－"));
    const std::string csv = csvExportText(s().resultTable);
    const std::size_t headerEnd = csv.find("\r\n");
    ASSERT_NE(headerEnd, std::string::npos);
    const std::string header = u(csv.substr(0, headerEnd));
    EXPECT_EQ(header, "车次,始发-终到,列车等级,发站,发时,到站,到时,里程,历时,硬座,软座,二等,一等,"
                      "硬卧上,硬卧中,硬卧下,软卧上,软卧下,");
    const std::string line = u(csv.substr(headerEnd + 2, csv.size() - headerEnd - 4));
    EXPECT_EQ(line, " K1,北京-上海,特快,北京,08:00,上海,20:00,1463,12:00,150,－,－,－,－,－,－,－,－,");
    EXPECT_EQ(splitFields(line, ',').size(), 18u);
    EXPECT_EQ(splitFields(header, ',').size(), 18u);
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
    // 备注, 排序 and 全车次 stay out.
    EXPECT_EQ(line.find("非每日开行"), std::string::npos);
}

TEST_F(ExportTest, OnlyTheSleeperColumnsWidenAMissingClass) {
    const struct {
        const char *softSeat, *hardSleeper, *softSleeper;
        std::size_t fields;
    } cases[] = {
        {"－", "－", "－", 18},
        {"80", "－", "－", 18},
        {"80", "120/125/130", "－", 16},
        {"80", "120/125/130", "180/190", 15},
    };
    for (const auto& c : cases) {
        s().resultTable.deleteAllRows();
        list(item(c.softSeat, c.hardSleeper, c.softSleeper));
        const std::string csv = csvExportText(s().resultTable);
        const std::string line = u(csv.substr(csv.find("\r\n") + 2));
        EXPECT_EQ(splitFields(line.substr(0, line.size() - 2), ',').size(), c.fields) << line;
    }
}

TEST_F(ExportTest, TheTextFileKeepsEveryCellVerbatim) {
    list(item("－", "－", "－"));
    const std::string text = u(tabExportText(s().resultTable));
    EXPECT_EQ(text, "车次\t始发-终到\t列车等级\t发站\t发时\t到站\t到时\t里程\t历时\t硬座\t软座\t二等\t一等\t"
                    "硬卧上/中/下\t软卧上/下\t\r\n"
                    " K1\t北京-上海\t特快\t北京\t08:00\t上海\t20:00\t1463\t12:00\t150\t－\t－\t－\t－\t－\t\r\n");
    const ExportResult r = exportTabText(s(), dir);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(u(r.message), "导出成功，文件名为kelubcx.txt");
    EXPECT_EQ(u(read(dir / "kelubcx.txt")), text);
}

TEST_F(ExportTest, TheCsvFileIsNamedAfterTheQuery) {
    s().departureText = g("北京");
    s().arrivalText = g("上海");
    s().trainNumberText = g("K1");
    s().stationText = g("天津");
    const struct {
        int mode;
        const char* name;
    } cases[] = {{0, "北京-上海.csv"}, {1, "K1.csv"}, {2, "K1.csv"}, {3, "北京-上海.csv"},
                 {5, "北京-上海.csv"}, {6, "北京-上海.csv"}, {7, "天津.csv"}};
    for (const auto& c : cases) {
        s().queryMode = c.mode;
        EXPECT_EQ(u(csvFileName(s())), c.name) << c.mode;
    }

    list(item("－", "－", "－"));
    s().queryMode = 0;
    const ExportResult r = exportCsv(s(), dir);
    ASSERT_TRUE(r.written) << u(r.message);
    EXPECT_EQ(r.path, dir / "北京-上海.csv");
    EXPECT_EQ(read(r.path), csvExportText(s().resultTable));
    EXPECT_EQ(u(r.message), "导出成功，文件名为" + r.path.string());
}

TEST_F(ExportTest, TypedTextNeverLeavesTheWorkingDirectory) {
    list(item("－", "－", "－"));
    s().queryMode = 1;
    for (const char* typed : {"../K1", "..", ".", "a/b", "..\\..\\K1", "/etc/passwd", "K1\n2", "c:K1"}) {
        s().trainNumberText = g(typed);
        const std::string name = u(csvFileName(s()));
        EXPECT_EQ(name.find('/'), std::string::npos) << typed;
        EXPECT_EQ(name.find('\\'), std::string::npos) << typed;
        EXPECT_EQ(fs::path(name).filename().string(), name) << typed;
        EXPECT_NE(name, ".") << typed;
        EXPECT_NE(name, "..") << typed;
        const ExportResult r = exportCsv(s(), dir);
        ASSERT_TRUE(r.written) << typed << ": " << u(r.message);
        EXPECT_EQ(r.path.parent_path(), dir) << typed;
        EXPECT_TRUE(fs::is_regular_file(r.path)) << typed;
    }
}

TEST_F(ExportTest, AFileThatCannotBeCreatedIsNoSuccess) {
    list(item("－", "－", "－"));
    std::ofstream(dir / "plain-file") << "x";
    for (const fs::path& where : {dir / "plain-file", dir / "missing" / "deeper"}) {
        for (const ExportResult& r : {exportCsv(s(), where), exportTabText(s(), where)}) {
            EXPECT_FALSE(r.written) << where;
            EXPECT_FALSE(r.message.empty()) << where;
            EXPECT_EQ(u(r.message).find("导出成功"), std::string::npos) << u(r.message);
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1); // no partial files
}

TEST_F(ExportTest, AnEmptyListWritesNothingAndSaysNothing) {
    const ExportResult r = exportCsv(s(), dir);
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.message.empty());
    EXPECT_TRUE(fs::is_empty(dir));
}

} // namespace
} // namespace mocheng::query::testing
