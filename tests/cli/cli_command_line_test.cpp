// mocheng-cli's command line is strict: extra arguments and bad option values are usage
// errors (status 2) for every command, told before any data is opened; what it echoes of
// a word, and every data text it prints on a terminal, holds no control character.
#include "cli_fixture.h"
#include "data/seal.h"
#include "text/gb2312.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using mocheng::cli::CliEnvironment;
using mocheng::cli::runCli;

bool holdsControl(const std::string& s, bool allowLineBreaks) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (allowLineBreaks && (b == '\n' || b == '\r')) continue;
        if (b < 0x20 || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) return true;
    }
    return false;
}

class CliCommandLine : public mocheng::cli::testing::CliFixture<> {
protected:
    CliCommandLine() { today = std::chrono::year{2026} / 12 / 20; }
};

struct HostileLine {
    std::vector<std::string> words;
    const char* said; // part of the first line on stderr
};

const HostileLine kUsageErrors[] = {
    {{"info", "x"}, "info takes 0 arguments, not 1"},
    {{"info", "x", "y"}, "info takes 0 arguments, not 2"},
    {{"suggest"}, "suggest takes 1 argument, not 0"},
    {{"suggest", "a", "b"}, "suggest takes 1 argument, not 2"},
    {{"query", "北京"}, "query takes 2 arguments, not 1"},
    {{"query", "北京", "上海", "广州"}, "query takes 2 arguments, not 3"},
    {{"train"}, "train takes 1 argument, not 0"},
    {{"station", "北京", "上海"}, "station takes 1 argument, not 2"},
    {{"transfer", "北京"}, "transfer takes 2 arguments, not 1"},
    {{"fares", "G1", "G2"}, "fares takes 1 argument, not 2"},
    {{"--data", "", "info"}, "--data takes a path"},
    {{"--date", "2026-13-01", "info"}, "--date takes a calendar date"},
    {{"--date", "tomorrow", "suggest", "bj"}, "not \"tomorrow\""},
    {{"--date", "2026-02-30", "query", "北京", "上海"}, "--date takes a calendar date"},
    {{"--date", "0001-01-01", "query", "北京", "上海"}, "from 1900-01-01 to 2099-12-31"},
    {{"--date", "-001-01-01", "train", "G1"}, "--date takes a calendar date"},
    {{"--date", "1899-12-31", "station", "北京"}, "--date takes a calendar date"},
    {{"--date", "2100-01-01", "station", "北京"}, "--date takes a calendar date"},
    {{"--date", "2026-1-01", "info"}, "--date takes a calendar date"},
    {{"--date", "+026-01-01", "info"}, "--date takes a calendar date"},
    {{"--date"}, "option --date needs a value"},
    {{"--format", "xml", "info"}, "unknown format: \"xml\""},
    {{"--format", "", "info"}, "unknown format"},
    {{"--format", "JSON", "info"}, "unknown format"},
    {{"--detail", "0", "query", "北京", "上海"}, "--detail takes a row number from 1"},
    {{"--detail", "-1", "query", "北京", "上海"}, "--detail takes a row number from 1"},
    {{"--detail", "1x", "query", "北京", "上海"}, "--detail takes a row number from 1"},
    {{"--detail", "99999999999999999999", "query", "北京", "上海"}, "--detail takes a row number from 1"},
    {{"--kind", "steam", "query", "北京", "上海"}, "--kind takes a comma list of normal, emu, hsr"},
    {{"--kind", "hsr,maglev", "query", "北京", "上海"}, "not \"hsr,maglev\""},
    {{"--detail", "1", "info"}, "info does not take --detail"},
    {{"--export", "suggest", "bj"}, "suggest does not take --export"},
    {{"--export-text", "info"}, "info does not take --export-text"},
    {{"--running-only", "info"}, "info does not take a filter option"},
    {{"--kind", "hsr", "suggest", "bj"}, "suggest does not take a filter option"},
    {{"query", "北京", "上海", "--via", "天津"}, "query does not take --via"},
    {{"station", "北京", "--from", "天津"}, "station does not take --from"},
    {{"transfer", "北京", "上海", "--to", "天津"}, "transfer does not take --to"},
    {{"query", "北京", "上海", "--output", "x.svg"}, "query does not take --output"},
    {{"--query", "station", "北京"}, "station does not take --query"},
    {{"diagram", "G1", "--output", "x.svg", "--detail", "1"}, "diagram does not take --detail"},
    {{"diagram", "--query", "北京", "上海", "--output", "x.svg", "--from", "天津"}, "diagram does not take --from"},
    {{"--frobnicate", "info"}, "unknown option: \"--frobnicate\""},
    {{"frobnicate"}, "unknown command: \"frobnicate\""},
    {{}, "no command given"},
    // What is echoed of a word is escaped and cut short.
    {{"--format", "\x1b]0;owned\x07", "info"}, "unknown format: \"\\x1b]0;owned\\x07\""},
    {{"\x1b[2J\x9b"}, "unknown command: \"\\x1b[2J\\x9b\""},
    {{"--\x1b[31m", "info"}, "unknown option: \"--\\x1b[31m\""},
    {{"--date", std::string(5000, 'x'), "info"}, "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"..."},
};

// No data file lies beside the program here: each line is refused as a usage error all the
// same, since the words are read before the data.
TEST_F(CliCommandLine, HostileLinesAreUsageErrors) {
    for (const HostileLine& line : kUsageErrors) {
        const std::string shown = ::testing::PrintToString(line.words);
        EXPECT_EQ(run(line.words), 2) << shown << "\n" << err.str();
        EXPECT_TRUE(out.str().empty()) << shown;
        const std::string e = err.str();
        const std::string first = e.substr(0, e.find('\n'));
        EXPECT_EQ(first.rfind("mocheng-cli: ", 0), 0u) << shown << ": " << first;
        // A build without the diagram renderer refuses every diagram for that reason first.
        const bool noRenderer =
            !line.words.empty() && line.words[0] == "diagram" && first.find("no diagram renderer") != std::string::npos;
        if (!noRenderer) {
            EXPECT_NE(first.find(line.said), std::string::npos) << shown << ": " << first;
        }
        EXPECT_LT(first.size(), 200u) << shown;
        EXPECT_FALSE(holdsControl(e, true)) << shown << ": " << e;
    }
}

// The same lines with a good data file: still usage errors, never a command that ran.
TEST_F(CliCommandLine, AGoodDataFileChangesNothing) {
    for (const HostileLine& line : kUsageErrors) {
        std::vector<std::string> words = line.words;
        words.insert(words.begin(), {"--data", MOCHENG_SAMPLE_DATA});
        if (line.words.size() >= 2 && line.words[0] == "--data") continue; // gives its own
        EXPECT_EQ(run(words), 2) << ::testing::PrintToString(words) << "\n" << err.str();
        EXPECT_TRUE(out.str().empty()) << ::testing::PrintToString(words);
    }
}

TEST_F(CliCommandLine, DatesAtTheEdgesOfTheTravelYearsAreTaken) {
    for (const char* date : {"1900-01-01", "2099-12-31", "2000-02-29", "2026-12-20"}) {
        EXPECT_EQ(run({"--data", MOCHENG_SAMPLE_DATA, "--date", date, "--format", "json", "query", "北京", "上海"}), 0)
            << date << ": " << err.str();
        const auto j = nlohmann::json::parse(out.str(), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << date;
        EXPECT_EQ(j["date"], date);
    }
    // --date is a setting of every command, info and suggest included.
    EXPECT_EQ(run({"--data", MOCHENG_SAMPLE_DATA, "--date", "2026-12-20", "info"}), 0) << err.str();
    EXPECT_EQ(run({"suggest", "bj", "--date", "2026-12-20", "--data", MOCHENG_SAMPLE_DATA}), 0) << err.str();
}

// A data file whose station name holds a control character (the sources refuse one, so
// the name's last character is changed in the built file, keeping the stations' order):
// every format that a terminal shows has it escaped; JSON escapes it as JSON should.
TEST_F(CliCommandLine, ControlCharactersOfDataTextsReachNoTerminal) {
    const mocheng::cli::testing::SourceFile sources[] = {
        {"network.csv", "key,value\ndataVersion,2026-06-01\n"},
        {"stations.csv", "name,initials,province\n甲城,JC,\n乙城,YC,\n座城,ZC,\n"},
        {"trains.csv", "id,numbers,class,seats,aircon,tariff,percent1,percent2,cycle,pattern,validFrom,validTo\n"
                       "K1,K1,2,1011,1,1,,,,,2026-01-01,2027-12-31\n"},
        {"stops.csv", "train,station,arrive,depart,day,km,number,tariffKm\n"
                      "K1,座城,,08:00,,0,,\nK1,甲城,09:00,09:05,,100,,\nK1,乙城,10:00,,,160,,\n"},
    };
    std::ostringstream toolErr;
    ASSERT_EQ(mocheng::cli::testing::buildNetwork(dir, sources, dir / "built.dll", toolErr), 0) << toolErr.str();
    std::ifstream in(dir / "built.dll", std::ios::binary);
    std::string image{std::istreambuf_iterator<char>(in), {}};
    image = std::string(mocheng::data::withoutSeal(image)); // changed below: as another builder's file
    const std::string name = mocheng::text::gb("座城");
    int replaced = 0;
    for (std::size_t at = image.find(name); at != std::string::npos; at = image.find(name, at + 4), ++replaced)
        image.replace(at + 2, 2, "\x1b[");
    ASSERT_GT(replaced, 0);
    const fs::path data = dir / "hostile.dll";
    std::ofstream(data, std::ios::binary) << image;

    const std::vector<std::vector<std::string>> lines = {
        {"suggest", "z"},
        {"station", "座\x1b["},
        {"query", "座\x1b[", "乙城"},
        {"query", "座\x1b[", "乙城", "--detail", "1"},
        {"train", "K1"},
    };
    for (const auto& words : lines) {
        for (const char* format : {"table", "json", "csv"}) {
            std::vector<std::string> w = words;
            w.insert(w.end(), {"--data", data.string(), "--format", format, "--date", "2026-12-20"});
            const std::string shown = ::testing::PrintToString(w);
            EXPECT_EQ(run(w), 0) << shown << err.str();
            EXPECT_FALSE(holdsControl(err.str(), true)) << shown << ": " << err.str();
            const std::string f = format;
            if (f == "table") {
                EXPECT_NE(out.str().find("座\\x1b["), std::string::npos) << shown << out.str();
            }
            if (f == "csv") continue; // data for a spreadsheet: quoted where needed, not changed
            EXPECT_FALSE(holdsControl(out.str(), true)) << shown << ": " << out.str();
            if (f == "json") {
                const auto j = nlohmann::json::parse(out.str(), nullptr, false);
                ASSERT_FALSE(j.is_discarded()) << shown;
                EXPECT_NE(out.str().find("座\\u001b["), std::string::npos) << shown << out.str();
            }
        }
    }
}

// A failed export is a refusal: its message, then status 1; the list is still printed.
TEST_F(CliCommandLine, AFailedExportExitsWithStatus1) {
    const fs::path cwd = fs::current_path();
    fs::create_directories(dir / "work" / "北京-上海.csv"); // a directory where the file should go
    fs::current_path(dir / "work");
    const int status = run({"--data", MOCHENG_SAMPLE_DATA, "--export", "query", "北京", "上海"});
    const int jsonStatus =
        run({"--data", MOCHENG_SAMPLE_DATA, "--export", "--format", "json", "query", "北京", "上海"});
    const std::string jsonOut = out.str();
    const int textStatus = run({"--data", MOCHENG_SAMPLE_DATA, "--export-text", "query", "北京", "上海"});
    fs::current_path(cwd);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(jsonStatus, 1);
    const auto j = nlohmann::json::parse(jsonOut, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    ASSERT_FALSE(j["messages"].empty());
    EXPECT_EQ(j["messages"].back()["text"].get<std::string>().rfind("导出失败，无法写入文件北京-上海.csv：", 0), 0u)
        << j["messages"].dump();
    EXPECT_GT(j["count"].get<int>(), 0);
    EXPECT_EQ(textStatus, 0); // kelubcx.txt could be written
    EXPECT_TRUE(fs::is_regular_file(dir / "work" / "kelubcx.txt"));
}

} // namespace
