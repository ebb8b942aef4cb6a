// Whatever a user types (any length, control characters, path pieces, 4-byte or invalid
// UTF-8) gets the system's own messages from the searches, and nothing typed reaches a
// path: the export files land in the working directory under a name of one component.

#include "data/records.h"
#include "query/all_fares.h"
#include "query/export_files.h"
#include "query/query_session.h"
#include "query/station_suggest.h"
#include "sample_file.h"
#include "text/gb2312.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

namespace mocheng::robustness {
namespace {

using query::Input;
using query::Outcome;
using query::QuerySession;

struct Typed {
    const char* name;
    std::string utf8;
    friend void PrintTo(const Typed& t, std::ostream* os) { *os << t.name; }
};

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const std::vector<Typed>& typedTexts() {
    static const std::vector<Typed> t = {
        {"LongChinese", repeat("北京", 5000)},
        {"LongAscii", std::string(100000, 'K')},
        {"ControlCharacters", "\x01\x02\x1b[2J\x7f"},
        {"LineBreaksAndTabs", "\t北京\r\n上海"},
        {"Slash", "北京/上海"},
        {"DotDot", ".."},
        {"PathClimb", "../../../../tmp/x"},
        {"BackslashClimb", "..\\..\\x"},
        {"AbsolutePath", "/etc/passwd"},
        {"DriveLetter", "c:\\version.ini"},
        {"FourByteCharacter", "\U00020000"},
        {"Emoji", "🚄北京"},
        {"InvalidBytes", "\xFF\xFE"},
        {"OverlongSlash", "\xC0\xAF"},
        {"LoneContinuation", "\x80北京"},
        {"CutSequence", "北\xE4\xBA"},
        {"Surrogate", "\xED\xA0\x80"},
        {"EmbeddedNul", std::string("北\0京", 7)},
        {"FullWidthBlank", "　"},
        {"GbkOnlyName", "鄌郚"},
        {"FormatDirectives", "%s%n%d%99999999x"},
        {"Digits", "1461/1462"},
    };
    return t;
}

// Every message the searches may give, by its own text.
const std::set<std::string>& systemMessages() {
    static const std::set<std::string> m = [] {
        std::set<std::string> s;
        for (const char* t :
             {"无此发站！", "无此到站！", "发站或到站信息为空，请输入要查询的发站或到站",
              "车次信息为空，请输入要查询的车次", "站名含有无法识别的字符，请重新输入",
              "车次含有无法识别的字符，请重新输入", "车站信息为空，请输入要查询的车站",
              "车次信息输入有误，请核对后重新输入要查询的车次", "无此车次，请核对后重新输入要查询的车次", "无此车次！",
              "输入发站,可显示该发站此车次至各站票价信息,如为空,默认为始发站."})
            s.insert(text::gb(t));
        return s;
    }();
    return m;
}

class HostileInput : public ::testing::TestWithParam<Typed> {
protected:
    void SetUp() override {
        if (sampleImage().empty()) GTEST_SKIP() << "no sample data file in this build";
        ASSERT_FALSE(db.loadBytes(sampleImage()));
        session = std::make_unique<QuerySession>(db, prompter, std::chrono::year{2026} / 12 / 20);
    }
    QuerySession& s() { return *session; }

    // Only the system's texts, and a refusal always says why.
    void expectSystemMessages(Outcome outcome, std::size_t before, bool silentAllowed = false) {
        for (std::size_t i = before; i < prompter.messages.size(); ++i)
            EXPECT_TRUE(systemMessages().count(prompter.messages[i].text)) << text::toUtf8(prompter.messages[i].text);
        if (outcome == Outcome::Refused && !silentAllowed) {
            EXPECT_GT(prompter.messages.size(), before);
        }
    }
    // The box's text as the session holds it, or nothing when it was refused.
    bool type(Input which, const std::string& utf8) {
        const std::size_t before = prompter.messages.size();
        const bool taken = s().setInput(which, utf8);
        if (!taken) {
            EXPECT_EQ(prompter.messages.size(), before + 1);
            EXPECT_EQ(prompter.messages.back().text, which == Input::TrainNumber
                                                         ? text::gb("车次含有无法识别的字符，请重新输入")
                                                         : text::gb("站名含有无法识别的字符，请重新输入"));
        }
        return taken;
    }

    data::TimetableDb db;
    base::RecordingPrompter prompter;
    std::unique_ptr<QuerySession> session;
};

TEST_P(HostileInput, EverySearchAnswersWithTheSystemsMessages) {
    const std::string& typed = GetParam().utf8;
    // The text can only be refused as a whole, or taken as GB2312 text.
    const std::optional<std::string> gb = text::fromUtf8(typed);

    for (Input which : {Input::Departure, Input::Arrival}) {
        s().setInputText(query::Input::Departure, {});
        s().setInputText(query::Input::Arrival, {});
        if (!type(which, typed)) {
            EXPECT_FALSE(gb);
            continue;
        }
        std::size_t before = prompter.messages.size();
        const bool arrival = which == Input::Arrival;
        // An arrival that ends in a full-width blank fails silently: no message is shown for it.
        const bool silent = arrival && s().input(query::Input::Arrival).size() >= 2 && s().input(query::Input::Arrival).ends_with("\xA1\xA1");
        expectSystemMessages(s().runStationQuery(), before, silent);
        before = prompter.messages.size();
        expectSystemMessages(s().runReverseQuery(), before, true);
    }
    if (type(Input::TrainNumber, typed)) {
        std::size_t before = prompter.messages.size();
        expectSystemMessages(s().runTrainNumberQuery(), before);
        ASSERT_TRUE(type(Input::TrainNumber, typed));
        s().setInputText(query::Input::Departure, text::gb("北京"));
        s().setInputText(query::Input::Arrival, {});
        before = prompter.messages.size();
        expectSystemMessages(s().runTrainWithStations(), before, true);
        ASSERT_TRUE(type(Input::TrainNumber, typed));
        before = prompter.messages.size();
        expectSystemMessages(query::showAllFares(s()).outcome, before, true);
    }
    if (type(Input::Station, typed)) {
        const std::size_t before = prompter.messages.size();
        expectSystemMessages(s().runStationTimetable(), before);
    }
    // The transfer dialog's station box.
    s().setInputText(query::Input::Departure, text::gb("北京"));
    s().setInputText(query::Input::Arrival, text::gb("上海"));
    if (s().runTransferQuery() == Outcome::Ran && gb) {
        s().chooseTransferStation(*gb);
        const std::size_t before = prompter.messages.size();
        const bool silent = gb->ends_with("\xA1\xA1"); // looked up as an arrival first
        expectSystemMessages(s().runTransferLegs(), before, silent);
    }
}

TEST_P(HostileInput, SuggestionsAreStationsOfTheFile) {
    const std::optional<std::string> gb = text::fromUtf8(GetParam().utf8);
    // The boxes hand over what the user typed; an unconvertible text arrives as raw bytes.
    const std::string typed = gb.value_or(GetParam().utf8);
    std::set<std::string_view> stations;
    for (int i = 0; i < db.recordCount(data::Table::Stations); ++i) stations.insert(data::stationNameOf(db, i));
    for (query::StationBox box : {query::StationBox::Departure, query::StationBox::Arrival,
                                  query::StationBox::StationTimetable, query::StationBox::TransferStation}) {
        const query::SuggestionUpdate u = query::suggestStations(db, typed, box);
        for (std::string_view name : u.names) EXPECT_TRUE(stations.count(name));
    }
}

// The export name is made from the typed texts as the page holds them when 导出 is
// pressed, which need not be the texts of the search that filled the list.
TEST_P(HostileInput, AnExportStaysInTheWorkingDirectory) {
    const auto sandbox = std::filesystem::temp_directory_path() /
                         ("mocheng-hostile-" + std::to_string(std::random_device{}()) + "-" + GetParam().name);
    const auto work = sandbox / "work";
    std::filesystem::remove_all(sandbox);
    std::filesystem::create_directories(work);

    s().setInputText(query::Input::Departure, text::gb("北京"));
    s().setInputText(query::Input::Arrival, text::gb("上海"));
    ASSERT_EQ(s().runStationQuery(), Outcome::Ran);
    ASSERT_GT(s().table().rowCount(), 0);

    // The texts reach the session through the boxes (converted), or as raw bytes.
    const std::optional<std::string> gb = text::fromUtf8(GetParam().utf8);
    const std::string hostile = gb.value_or(GetParam().utf8);
    using query::QueryMode;
    for (QueryMode mode : {QueryMode::StationToStation, QueryMode::TrainNumber, QueryMode::TimetableArrivals}) {
        SCOPED_TRACE("queryMode " + std::to_string(query::modeNumber(mode)));
        s().setMode(mode);
        s().setInputText(query::Input::Departure, hostile);
        s().setInputText(query::Input::Arrival, hostile);
        s().setInputText(query::Input::TrainNumber, hostile);
        s().setInputText(query::Input::Station, hostile);

        const std::string name = query::csvFileName(s());
        for (char c : name) {
            const auto b = static_cast<unsigned char>(c);
            EXPECT_FALSE(b < 0x20 || c == '/' || c == '\\' || c == ':' || b == 0x7F) << "byte " << int(b);
        }
        const query::ExportResult r = query::exportCsv(s(), work);
        if (r.written) {
            EXPECT_EQ(r.path.parent_path(), work);
            EXPECT_TRUE(std::filesystem::is_regular_file(r.path));
            EXPECT_TRUE(r.message.starts_with(text::gb("导出成功，文件名为")));
            std::filesystem::remove(r.path);
        } else {
            EXPECT_TRUE(r.message.starts_with(text::gb("导出失败"))) << text::toUtf8(r.message);
        }
        // Nothing beside or above the working directory, nothing left in it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox), {}), 1);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work), {}), 0);
    }
    std::filesystem::remove_all(sandbox);
}

INSTANTIATE_TEST_SUITE_P(Typed, HostileInput, ::testing::ValuesIn(typedTexts()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace mocheng::robustness
