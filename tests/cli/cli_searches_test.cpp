// mocheng-cli's other searches: train, station, transfer (candidates and legs), suggest,
// fares and --detail, on a small network built from readable sources.
#include "cli_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using mocheng::cli::CliEnvironment;
using mocheng::cli::runCli;
using nlohmann::json;

// K1 甲城 -> 中城 -> 乙城; K5 乙城 -> 中城 (ends there); K7 中城 -> 戊城; K9 庚城 -> 辛城
// every other day, not on 15 June 2026; T3 丑城 -> 卯城 until 30 June, then its next
// version, a train record of its own on the same route.
const mocheng::cli::testing::SourceFile kSources[] = {
    {"network.csv", "key,value\ndataVersion,2026-06-01\n"},
    {"stations.csv",
     "name,initials,province\n甲城,JC,\n中城,ZC,\n乙城,YC,\n戊城,WC,\n庚城,GC,\n辛城,XC,\n丑城,CC,\n卯城,MC,\n"},
    {"trains.csv", "id,numbers,class,seats,aircon,tariff,percent1,percent2,cycle,pattern,validFrom,validTo\n"
                   "K1,K1,2,1011,1,1,,,,,2026-01-01,2027-12-31\n"
                   "K5,K5,2,1011,1,1,,,,,2026-01-01,2027-12-31\n"
                   "K7,K7,2,1011,1,1,,,,,2026-01-01,2027-12-31\n"
                   "K9,K9,2,1011,1,1,,,2,1,2026-06-14,2027-12-31\n"
                   "T3,T3,2,1011,1,1,,,,,2026-01-01,2026-06-30\n"
                   "T3new,T3,2,1011,1,1,,,,,2026-07-01,2027-12-31\n"},
    {"stops.csv", "train,station,arrive,depart,day,km,number,tariffKm\n"
                  "K1,甲城,,08:00,,0,,\nK1,中城,09:00,09:05,,100,,\nK1,乙城,10:00,,,160,,\n"
                  "K5,乙城,,07:00,,0,,\nK5,中城,08:00,,,60,,\n"
                  "K7,中城,,09:30,,0,,\nK7,戊城,12:00,,,250,,\n"
                  "K9,庚城,,10:00,,0,,\nK9,辛城,11:00,,,90,,\n"
                  "T3,丑城,,07:00,,0,T3,\nT3,卯城,09:00,,,200,T3,\n"
                  "T3new,丑城,,07:10,,0,T3,\nT3new,卯城,09:10,,,200,T3,\n"},
};

// Every test works on the small network above, built anew in SetUp, so the expected rows,
// distances and times can be worked out from kSources.
class CliSearches : public mocheng::cli::testing::CliFixture<> {
protected:
    void SetUp() override {
        // Overriding SetUp hides the base's version, so it is called by hand, ahead of
        // buildNetwork.
        CliFixture::SetUp();
        buildNetwork(kSources);
    }

    // Runs the command in JSON form and parses what it printed. A wrong status is recorded without
    // stopping, and the output is parsed for refused commands too, because their reason arrives in
    // "messages". With exceptions off, malformed output yields a discarded value.
    json runJson(std::vector<std::string> words, int expectedStatus = 0) {
        words.insert(words.end(), {"--format", "json"});
        EXPECT_EQ(run(words), expectedStatus) << err.str();
        return json::parse(out.str(), nullptr, false);
    }
    // Turns each row into a text such as " K1 甲城-乙城", keeping the list's order so that comparisons
    // check the sorting as well. The blank in front belongs to the padded train number.
    static std::vector<std::string> trains(const json& j) {
        std::vector<std::string> out;
        for (const json& row : j["rows"])
            out.push_back(row["columns"][0].get<std::string>() + " " + row["fromStation"].get<std::string>() + "-" +
                          row["toStation"].get<std::string>());
        return out;
    }
    // An empty text stands for no message; element 0 of an empty array must not be read.
    static std::string firstMessage(const json& j) {
        return j["messages"].empty() ? "" : j["messages"][0]["text"].get<std::string>();
    }
};

TEST_F(CliSearches, TrainNumberQuery) {
    const json j = runJson({"train", "k1"});
    EXPECT_EQ(j["command"], "train");
    EXPECT_EQ(j["queryMode"], 1);
    EXPECT_EQ(trains(j), std::vector<std::string>{" K1 甲城-乙城"});

    // A malformed number is refused with status 1, yet the JSON is still complete, with the
    // message and a count of 0.
    const json bad = runJson({"train", "KK1"}, 1);
    EXPECT_EQ(firstMessage(bad), "车次信息输入有误，请核对后重新输入要查询的车次");
    EXPECT_EQ(bad["count"], 0);
}

// train and query show one train alike: its colours and remark, and the filters.
TEST_F(CliSearches, TrainNumberRowsAgreeWithTheStationQuery) {
    // K9 has a cycle of 2 days. It rests on the day used when no --date is given and runs on 16
    // June, so one train shows both states, through both commands.
    const std::vector<std::string> byNumber{"train", "K9"}, byStations{"query", "庚城", "辛城"};
    for (const auto& words : {byNumber, byStations}) {
        const json j = runJson(words);
        ASSERT_EQ(j["count"], 1) << words[0];
        EXPECT_EQ(j["rows"][0]["runStatus"], 3) << words[0];
        EXPECT_EQ(j["rows"][0]["textColour"], "#ff0000") << words[0];
        EXPECT_EQ(j["rows"][0]["backColour"], "#d3d3d3") << words[0];
        EXPECT_EQ(j["rows"][0]["columns"][15], "隔日开，今日停") << words[0];

        // Options added to the same command, and the rows that should remain. The last case runs
        // on 16 June but is still dropped: a row has to pass every filter given.
        const struct {
            std::vector<std::string> options;
            int count;
        } filtered[] = {
            {{"--running-only"}, 0},
            {{"--no-down"}, 0}, // K9 is odd: a down train
            {{"--date", "2026-06-16", "--running-only"}, 1},
            {{"--date", "2026-06-16", "--running-only", "--no-down"}, 0},
        };
        for (const auto& f : filtered) {
            std::vector<std::string> more = words;
            more.insert(more.end(), f.options.begin(), f.options.end());
            const json r = runJson(more);
            EXPECT_EQ(r["count"], f.count) << r.dump();
            // Only the unfiltered case has a row left to look at; on a day the train runs, its
            // background is white instead of grey.
            if (f.count == 1) {
                EXPECT_EQ(r["rows"][0]["backColour"], "#ffffff") << words[0];
            }
        }
    }
}

// The list's 备注 and the row's remark are one text, also after the version pairing.
TEST_F(CliSearches, TheTimetableChangeRemarkIsListed) {
    // T3 ends on 30 June and T3new begins on 1 July under the same number. Each command must list
    // a single row, whose remark carries the first day of the later version.
    const std::vector<std::string> words[] = {{"query", "丑城", "卯城"}, {"train", "T3"}, {"station", "丑城"}};
    for (const auto& w : words) {
        const json j = runJson(w);
        ASSERT_EQ(j["count"], 1) << j.dump();
        EXPECT_EQ(j["rows"][0]["remark"], "2026.07.01调图") << w[0];
        EXPECT_EQ(j["rows"][0]["columns"][15], "2026.07.01调图") << w[0];
    }
    // The same remark must also reach the plain table, which is printed without --format json.
    ASSERT_EQ(run({"query", "丑城", "卯城"}), 0);
    EXPECT_NE(out.str().find("2026.07.01调图"), std::string::npos) << out.str();
}

TEST_F(CliSearches, StationTimetableWithTheArrivalInBlue) {
    const json j = runJson({"station", "中城"});
    // The order follows the times at 中城: K5 arrives at 08:00, K1 leaves at 09:05, K7 leaves at
    // 09:30. K5 ends there, which gives its row the blue text and the highlight.
    EXPECT_EQ(trains(j), (std::vector<std::string>{" K5 乙城-中城", " K1 中城-乙城", " K7 中城-戊城"}));
    EXPECT_EQ(j["rows"][0]["textColour"], "#0000ff");
    EXPECT_EQ(j["rows"][0]["highlight"], 1);

    EXPECT_EQ(firstMessage(runJson({"station", "无名城"}, 1)), "无此发站！");
    // An empty name has a message of its own, different from that for an unknown station. In table
    // form it goes to stderr, compared here to the last character.
    EXPECT_EQ(run({"station", ""}), 1);
    EXPECT_EQ(err.str(), "车站信息为空，请输入要查询的车站\n");
}

TEST_F(CliSearches, TransferCandidatesAndBothLegs) {
    const json j = runJson({"transfer", "甲城", "戊城"});
    ASSERT_EQ(j["candidates"].size(), 1u) << j.dump();
    // K1 brings the traveller 100 km to 中城 and K7 goes on for 250, 350 in all. K5 also arrives
    // there but comes from 乙城, so one arriving train is counted. The whole object is compared, so
    // an additional member fails too.
    EXPECT_EQ(j["candidates"][0], json::parse(R"({"station": "中城", "totalKm": 350, "kmFromDeparture": 100,
        "kmToArrival": 250, "arrivingTrains": 1, "departingTrains": 1})"));
    // Without --via only the places to change are given; the trains of both legs are listed once
    // --via names one.
    EXPECT_FALSE(j.contains("rows"));

    ASSERT_EQ(run({"transfer", "甲城", "戊城"}), 0);
    EXPECT_NE(out.str().find("中转到达"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  中城"), std::string::npos) << out.str();

    const json legs = runJson({"transfer", "甲城", "戊城", "--via", "中城"});
    EXPECT_EQ(legs["queryMode"], 5);
    EXPECT_EQ(trains(legs), (std::vector<std::string>{" K1 甲城-中城", " K7 中城-戊城"}));
    // The blue text marks the row of the second leg, from 中城 onwards.
    EXPECT_EQ(legs["rows"][1]["textColour"], "#0000ff");

    // An unknown change station gets the text for an unknown arrival here, whereas journey has a
    // separate one for its --via.
    EXPECT_EQ(firstMessage(runJson({"transfer", "甲城", "戊城", "--via", "无名城"}, 1)), "无此到站！");
    EXPECT_EQ(firstMessage(runJson({"transfer", "甲城", ""}, 1)), "发站或到站信息为空，请输入要查询的发站或到站");
}

TEST_F(CliSearches, Suggestions) {
    // Letters match in either case. A Chinese word, or letters that run on past a match as in
    // "zcabcd", give an empty list with status 0; only leaving the word out is a usage error.
    EXPECT_EQ(runJson({"suggest", "zc"})["suggestions"], json::array({"中城"}));
    EXPECT_EQ(runJson({"suggest", "中"})["suggestions"], json::array());
    EXPECT_EQ(runJson({"suggest", "zcabcd"})["suggestions"], json::array());
    ASSERT_EQ(run({"suggest", "ZC"}), 0);
    EXPECT_EQ(out.str(), "中城\n");
    EXPECT_EQ(run({"suggest"}), 2);
}

TEST_F(CliSearches, DetailOfAListedRow) {
    const json j = runJson({"query", "中城", "乙城", "--detail", "1"});
    // The title covers the train's whole run although the query starts at 中城: 08:00 to 10:00 is 2
    // hours, and 160 km in that time is 80 km/h.
    EXPECT_EQ(j["title"], "车次: K1历时02:00时速80km/h全程160km");
    // Three stops are needed before the second is read. Its speed belongs to the stretch leading
    // to it, 100 km from 08:00 to 09:00, and its blue marks the station queried, while 甲城 before
    // it stays black.
    ASSERT_EQ(j["stops"].size(), 3u);
    EXPECT_EQ(j["stops"][1], json::parse(R"({"numberAtStop": " K1", "seq": 2, "lineStation": "中城",
        "kmFromFirst": "100", "arriveText": "09:00", "departText": "09:05", "dayLabel": "当天",
        "speedText": "100", "colour": "#0000ff"})"));
    EXPECT_EQ(j["stops"][0]["colour"], "#000000");
    // The detail takes the place of the list.
    EXPECT_FALSE(j.contains("rows"));

    ASSERT_EQ(run({"train", "K7", "--detail", "1"}), 0) << err.str();
    // Searching backwards from position 0 can only match at the start, so this tests how the
    // output begins. K7 runs from 09:30 to 12:00, hence 02:30.
    EXPECT_EQ(out.str().rfind("车次: K7历时02:30", 0), 0u) << out.str();

    // K7 has one listed row, so row 2 is refused with status 1. With transfer the option itself is
    // wrong usage, status 2, whatever the row.
    EXPECT_EQ(run({"train", "K7", "--detail", "2"}), 1);
    EXPECT_NE(err.str().find("--detail 2"), std::string::npos);
    EXPECT_EQ(run({"transfer", "甲城", "戊城", "--detail", "1"}), 2);
}

TEST_F(CliSearches, AllFaresOfATrain) {
    const json j = runJson({"fares", "K1", "--from", "甲城"});
    EXPECT_EQ(j["queryMode"], 3);
    // From 甲城 K1 can be left at 中城 or 乙城, one row each in running order. The count must hold
    // before row 1 is read.
    ASSERT_EQ(j["count"], 2);
    EXPECT_EQ(j["rows"][1]["toStation"], "乙城");
}

// Station words of letters are initials, resolved as the drop-down and Enter resolve them
// (the first station offered, in data order); stderr names the one taken and the others
// offered. A query that cannot run says why and is refused. On the sample network.
TEST(CliStationWords, InitialsAreResolvedAndAQueryThatCannotRunSaysWhy) {
    // Notes are compared as the whole of stderr, so an empty text demands silence. Letters match
    // the beginning of a station's initials, which is how BJ also offers 宝鸡南. A listed row may
    // leave from another station than the one taken: bj is taken as 北京, yet the first row to 济南西
    // starts at 北京南.
    const struct {
        std::vector<std::string> words;
        int status;
        std::string message; // the first of "messages", empty for none
        std::string notes;   // stderr
        std::string fromTo;  // of the first row listed
    } cases[] = {
        {{"query", "bjx", "gzn"},
         0,
         "",
         "mocheng-cli: bjx taken as 北京西\nmocheng-cli: gzn taken as 广州南\n",
         "北京西-广州南"},
        {{"query", "BJ", "上海"},
         0,
         "",
         "mocheng-cli: BJ taken as 北京 (also matched: 北京北, 北京朝阳, 宝鸡南, 北京南, 北京西)\n",
         "北京-上海"},
        {{"query", "", "shhq"}, 0, "", "mocheng-cli: shhq taken as 上海虹桥\n", "北京南-上海虹桥"},
        {{"station", "hzd"}, 0, "", "mocheng-cli: hzd taken as 杭州东\n", "杭州东-昆明南"},
        {{"transfer", "bj", "qd", "--via", "jnx"},
         0,
         "",
         "mocheng-cli: bj taken as 北京 (also matched: 北京北, 北京朝阳, 宝鸡南, 北京南, 北京西)\n"
         "mocheng-cli: qd taken as 青岛\nmocheng-cli: jnx taken as 济南西\n",
         "北京南-济南西"},
        {{"query", "xq", "上海"}, 1, "没有拼音首字母为XQ的车站", "", ""},
        {{"query", "北京", "shabcd"}, 1, "没有拼音首字母为SHABCD的车站", "", ""},
        {{"transfer", "北京", "青岛", "--via", "xq"}, 1, "没有拼音首字母为XQ的车站", "", ""},
        {{"query", "北", "上海"}, 1, "站名太短，请输入至少两个汉字的站名或站名拼音首字母", "", ""},
        {{"reverse", "上海", "京"}, 1, "站名太短，请输入至少两个汉字的站名或站名拼音首字母", "", ""},
        {{"station", "北"}, 1, "站名太短，请输入至少两个汉字的站名或站名拼音首字母", "", ""},
        {{"train", "G1", "--from", "北"}, 1, "站名太短，请输入至少两个汉字的站名或站名拼音首字母", "", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = c.words;
        // The environment below is empty and names no directory to search, so the data file is
        // given outright.
        words.insert(words.end(), {"--data", MOCHENG_SAMPLE_DATA, "--date", "2026-12-20", "--format", "json"});
        std::ostringstream out, err;
        const int status = runCli(words, out, err, CliEnvironment{});
        const std::string what = c.words[0] + " " + c.words[1];
        ASSERT_EQ(status, c.status) << what << "\n" << err.str();
        EXPECT_EQ(err.str(), c.notes) << what;
        const json j = json::parse(out.str(), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << out.str();
        EXPECT_EQ(j["messages"].empty() ? "" : j["messages"][0]["text"].get<std::string>(), c.message) << what;
        // No expected pair means a refused query: there must be no rows, and so there is nothing
        // further to compare.
        if (c.fromTo.empty()) {
            EXPECT_EQ(j["count"], 0) << what;
            continue;
        }
        ASSERT_GT(j["count"].get<int>(), 0) << what;
        EXPECT_EQ(j["rows"][0]["fromStation"].get<std::string>() + "-" + j["rows"][0]["toStation"].get<std::string>(),
                  c.fromTo)
            << what;
    }

    // In table format the reason goes to stderr after the notes.
    std::ostringstream out, err;
    // The note for bjx appears even though the second word is then refused as too short. Unlike
    // the JSON form, the table form leaves stdout empty on a refusal.
    EXPECT_EQ(runCli({"query", "bjx", "京", "--data", MOCHENG_SAMPLE_DATA}, out, err, CliEnvironment{}), 1);
    EXPECT_EQ(err.str(), "mocheng-cli: bjx taken as 北京西\n站名太短，请输入至少两个汉字的站名或站名拼音首字母\n");
    EXPECT_EQ(out.str(), "");
}

// The real binary on the sample network beside it: the station of the first suggestion
// for "b", and the train detail of its first listed train.
TEST(CliBinary, SampleNetworkStationTimetableAndDetail) {
    const fs::path binary = MOCHENG_CLI_BINARY;
    // The program is started without --data and needs the file next to it, so the test is skipped
    // where that is absent.
    if (!fs::exists(binary.parent_path() / "kelu.dll")) GTEST_SKIP() << "no sample kelu.dll beside " << binary;
    // Runs the program through the shell and returns its stdout, leaving the exit code in status.
    // The arguments reach the shell as written, so a station name has to be quoted by the caller.
    auto capture = [&](const std::string& args, int& status) {
        const std::string command = "'" + binary.string() + "' " + args + " --format json";
        std::string text;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return text;
        char buffer[4096];
        // Reads until fread returns 0, so the pipe is drained before it is closed and the program
        // can finish writing.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        // pclose waits for the program and returns a wait status, not the exit code; on Linux an
        // exit with 3 arrives as 768, from which the macro takes the 3.
        status = WEXITSTATUS(::pclose(pipe));
        return text;
    };
    int status = -1;
    const json suggestions = json::parse(capture("suggest b", status));
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(suggestions["suggestions"].empty());
    // The name comes from the program's own answer, so the test does not depend on a particular
    // station being in the sample.
    const std::string station = suggestions["suggestions"][0];
    const json timetable = json::parse(capture("station '" + station + "'", status));
    ASSERT_EQ(status, 0) << timetable.dump();
    EXPECT_EQ(timetable["queryMode"], 7);
    // A station may have no trains; there is then no row 1 to show in detail, and the test ends
    // here.
    if (timetable["count"] == 0) return;
    const json detail = json::parse(capture("station '" + station + "' --detail 1", status));
    ASSERT_EQ(status, 0);
    EXPECT_EQ(detail["title"].get<std::string>().rfind("车次:", 0), 0u);
    EXPECT_FALSE(detail["stops"].empty());
}

} // namespace
