// Station name suggestions by pinyin initials, and what each box does with its list.
#include "query/station_suggest.h"
#include "search_network.h"

namespace mocheng::query::testing {
namespace {

const std::map<std::string, std::string> kInitials = {
    {"上海", "SH"}, {"上海虹桥", "SHHQ"}, {"韶关", "SG"},    {"石家庄", "SJZ"},
    {"深圳", "SZ"}, {"北京", "BJ"},       {"测试站", "[CS"}, {"汕头", "ST"},
};

NetworkBuilder network() {
    NetworkBuilder b;
    for (const auto& [name, letters] : kInitials) b.addStation(name);
    return b;
}

class StationSuggest : public SearchTest {
protected:
    void SetUp() override { loadNetwork(network(), kInitials); }
    SuggestionUpdate suggest(std::string_view typed, StationBox box = StationBox::Departure) {
        return suggestStations(db, g(typed), box);
    }
    static std::vector<std::string> names(const SuggestionUpdate& u) {
        std::vector<std::string> out;
        for (std::string_view n : u.names) out.push_back(testing::u(n));
        return out;
    }
};

TEST_F(StationSuggest, TypedLettersOfAnyCaseGiveTheStationsInInitialsOrder) {
    for (const char* typed : {"sh", "SH", "sH", "  sh "}) {
        const SuggestionUpdate up = suggest(typed);
        EXPECT_EQ(up.action, ListAction::Replace) << typed;
        EXPECT_EQ(names(up), (std::vector<std::string>{"上海", "上海虹桥"})) << typed;
        EXPECT_TRUE(up.openDropDown) << typed;
        EXPECT_TRUE(up.putTextBack) << typed;
    }
    EXPECT_EQ(u(suggest("  sh ").trimmedText), "sh");
    EXPECT_EQ(names(suggest("s")), (std::vector<std::string>{"韶关", "上海", "上海虹桥", "石家庄", "汕头", "深圳"}));
    EXPECT_EQ(names(suggest("[")), std::vector<std::string>{"测试站"});
}

// Initials left in a station text when a query runs: the first station offered is taken,
// the others are named; text that is not letters only is a name and stays as typed.
TEST_F(StationSuggest, InitialsResolveToTheFirstStationOffered) {
    const struct {
        const char* typed;
        bool initials;
        std::vector<std::string> offered; // the one taken first
    } cases[] = {
        {"sh", true, {"上海", "上海虹桥"}},
        {" SHHQ ", true, {"上海虹桥"}},
        {"s", true, {"韶关", "上海", "上海虹桥", "石家庄", "汕头", "深圳"}},
        {"shx", true, {}},    // no station has them
        {"xy", true, {}},     // no station's initials begin with X
        {"shhqab", true, {}}, // longer than any initials
        {"[cs", false, {}},   // '[' is no letter typed by a user
        {"上海", false, {}},
        {"sh1", false, {}},
        {"s h", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typedAsInitials(g(c.typed)), c.initials) << c.typed;
        if (!c.initials) continue;
        const InitialsResolution r = resolveInitials(db, g(c.typed));
        std::vector<std::string> offered;
        for (std::string_view n : r.offered) offered.push_back(u(n));
        EXPECT_EQ(offered, c.offered) << c.typed;
        EXPECT_EQ(u(r.taken()), c.offered.empty() ? "" : c.offered.front()) << c.typed;
    }
}

TEST_F(StationSuggest, NoMatchEmptiesTheListWithoutOpeningIt) {
    for (const char* typed : {"shhqab", "shx", "bjbjbjbj"}) {
        const SuggestionUpdate up = suggest(typed);
        EXPECT_EQ(up.action, ListAction::Replace) << typed;
        EXPECT_TRUE(up.names.empty()) << typed;
        EXPECT_FALSE(up.openDropDown) << typed;
        EXPECT_FALSE(up.putTextBack) << typed;
    }
}

TEST_F(StationSuggest, TextWithoutALetterGroupLeavesTheList) {
    // A Chinese character, a byte outside 'A'..'[', a letter whose group is empty.
    for (const char* typed : {"上", "1", "\\", "x", "XY"}) {
        const SuggestionUpdate up = suggest(typed);
        EXPECT_EQ(up.action, ListAction::Keep) << typed;
        EXPECT_EQ(up.trimmedText, g(typed)) << typed;
    }
}

TEST_F(StationSuggest, TheFourBoxesDifferOnEmptyTextAndOnAMatch) {
    const struct {
        StationBox box;
        ListAction onEmpty;
        bool putsTextBack;
    } boxes[] = {
        {StationBox::Departure, ListAction::ClearAndClose, true},
        {StationBox::Arrival, ListAction::Clear, true},
        {StationBox::StationTimetable, ListAction::ClearAndClose, true},
        {StationBox::TransferStation, ListAction::Clear, false},
    };
    for (const auto& b : boxes) {
        EXPECT_EQ(suggest("   ", b.box).action, b.onEmpty) << static_cast<int>(b.box);
        const SuggestionUpdate up = suggest("sh", b.box);
        EXPECT_TRUE(up.openDropDown);
        EXPECT_EQ(up.putTextBack, b.putsTextBack) << static_cast<int>(b.box);
    }
}

TEST_F(StationSuggest, LetterGroupsOfADamagedFileStayInsideTheTables) {
    std::string image = withSearchIndexes(network().image(), kInitials);
    std::vector<std::string> letters = tableRecords(image, data::Table::InitialLetters);
    const int initialsCount = static_cast<int>(tableRecords(image, data::Table::StationInitials).size());
    letters['S' - 'A'] = letters['S' - 'A'].substr(0, 4) + "9000"; // past the end of StationInitials
    letters['B' - 'A'] = "80008001";                               // starts past the end
    letters.resize(20);                                            // no records for 'U'..'['
    image = withTable(image, data::Table::InitialLetters, letters);
    loadImage(image);
    ASSERT_LT(initialsCount, 9000);

    EXPECT_EQ(names(suggest("sh")), (std::vector<std::string>{"上海", "上海虹桥"}));
    const SuggestionUpdate b = suggest("bj");
    EXPECT_EQ(b.action, ListAction::Replace);
    EXPECT_TRUE(b.names.empty());
    EXPECT_EQ(suggest("[").action, ListAction::Keep);
    EXPECT_EQ(suggest("z").action, ListAction::Keep);
}

} // namespace
} // namespace mocheng::query::testing
