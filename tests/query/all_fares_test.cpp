// 所有票价: the three listings, prefix matching of station names and the failure table.

#include "query/all_fares.h"

#include "data/record_layout.h"
#include "fare/fare_text.h"
#include "session_fixture.h"

#include <algorithm>
#include <cstdint>

namespace mocheng::query::testing {
namespace {

using data::Table;

// The digits must start with a digit, because the first character picks one of the ten ranges. One
// train may appear under several numbers, and one number may belong to several trains.
struct NumberEntry {
    char prefix; // ' ' for a plain number
    std::string digits;
    int train;
};

// The network builder writes no train number indexes; this adds TrainNumberRanges,
// TrainNumbers and TrainNumbersByDigits (tables 3 to 5, empty in its image) to an image.
std::string withTrainNumbers(std::string image, std::vector<NumberEntry> entries) {
    // Text fields are cut or padded with blanks on the right to their fixed width.
    const auto cell = [](std::string_view v, std::size_t width) {
        std::string s(v.substr(0, width));
        s.resize(width, ' ');
        return s;
    };
    // Numbers are padded with zeros on the left, so 2 in width 5 is "00002". The value must fit
    // the width, since the count of zeros is an unsigned difference.
    const auto number = [](long long v, int width) {
        std::string s = std::to_string(v);
        return std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
    };
    std::vector<std::string> plain, byDigits;
    // For each first digit: first and last position among the plain numbers, then first and last
    // among the numbers by digits, both ends included. 99999 marks a digit without entries.
    std::array<std::array<int, 4>, 10> ranges;
    for (auto& r : ranges) r = {99999, 99999, 99999, 99999};

    // Sorting by digits puts numbers with the same first digit side by side, which is what lets a
    // first and a last position describe them. The fixture's entries come out as K101 of train 0,
    // K101 of train 1, 1461, T7, so digit 1 covers positions 0 to 2 and digit 7 only position 3.
    std::sort(entries.begin(), entries.end(), [](const NumberEntry& a, const NumberEntry& b) {
        return std::tie(a.digits, a.prefix, a.train) < std::tie(b.digits, b.prefix, b.train);
    });
    for (const NumberEntry& e : entries) {
        const int d = e.digits[0] - '0';
        auto& r = ranges[static_cast<std::size_t>(d)];
        if (r[2] == 99999) r[2] = static_cast<int>(byDigits.size());
        r[3] = static_cast<int>(byDigits.size());
        byDigits.push_back(std::string(1, e.prefix) + cell(e.digits, 4) + number(e.train, 5));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const NumberEntry& a, const NumberEntry& b) { return a.digits < b.digits; });
    // Numbers with a letter are left out here, and positions count within the plain list alone:
    // 1461 is its position 0, although it is position 2 in the other list.
    for (const NumberEntry& e : entries) {
        if (e.prefix != ' ') continue;
        auto& r = ranges[static_cast<std::size_t>(e.digits[0] - '0')];
        if (r[0] == 99999) r[0] = static_cast<int>(plain.size());
        r[1] = static_cast<int>(plain.size());
        plain.push_back(cell(e.digits, 5) + number(e.train, 5));
    }
    // The three tables are joined without separators in the order of their size fields at 12, 16
    // and 20.
    std::string tables;
    for (const auto& r : ranges)
        for (int v : r) tables += number(v, 5);
    for (const auto& p : plain) tables += p;
    for (const auto& b : byDigits) tables += b;

    // Size fields are little-endian. The cast to unsigned char keeps a byte above 127 from
    // spreading its sign over the higher bits.
    const auto int32At = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(image[at + i])) << (8 * i);
        return v;
    };
    const auto setInt32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The new tables go behind the first three, whose byte sizes are the fields at 0, 4 and 8. The
    // insertion point lies past the header, so the size fields can still be written at their old
    // places afterwards.
    const std::size_t at = data::kHeaderSize + int32At(0) + int32At(4) + int32At(8);
    image.insert(at, tables);
    // The fields hold bytes, not record counts. The records built above must have exactly the
    // layout's width, or the tables that follow would be read from the wrong place.
    setInt32(12, static_cast<std::uint32_t>(10 * data::recordSize(Table::TrainNumberRanges)));
    setInt32(16, static_cast<std::uint32_t>(plain.size() * data::recordSize(Table::TrainNumbers)));
    setInt32(20, static_cast<std::uint32_t>(byDigits.size() * data::recordSize(Table::TrainNumbersByDigits)));
    return image;
}

// Train 0, the K101 of the tests, runs 甲城 - 乙城 - 乙城西 - 丙城 - 丁城 (500 km); train 1
// is another K101, 戊城 - 丁城; train 2 (T7, also numbered 1461) calls at 甲城东 after 甲城.
class AllFares : public SessionTest {
protected:
    void SetUp() override {
        NetworkBuilder n;
        n.train("K101", {{"甲城", "", "0800", 0, 0},
                         {"乙城", "0900", "0905", 0, 100},
                         {"乙城西", "0920", "0922", 0, 150},
                         {"丙城", "1100", "1105", 0, 300},
                         {"丁城", "1400", "", 0, 500}});
        n.train("K101", {{"戊城", "", "0600", 0, 0}, {"丁城", "0900", "", 0, 200}});
        n.train("T7", {{"甲城", "", "0700", 0, 0}, {"甲城东", "0720", "0722", 0, 20}, {"丙城", "1000", "", 0, 300}});
        const std::string image =
            withTrainNumbers(n.image(), {{'K', "101", 0}, {'K', "101", 1}, {'T', "7", 2}, {' ', "1461", 2}});
        // A result that tests as false means the image was loaded. The session is made afterwards,
        // on the filled database.
        ASSERT_FALSE(db.loadBytes(image));
        session = std::make_unique<QuerySession>(db, prompter, kTravelDate);
    }

    // "number from-to" of each listed item; the number column is empty after the first.
    std::vector<std::string> listedFares() const {
        std::vector<std::string> out;
        const ResultTable& t = session->table();
        // The number column reads " K101" with its own leading blank on the first row. On later
        // rows it is empty, and the blank in front of the station comes from the separator added
        // here.
        for (int i = 0; i < t.rowCount(); ++i)
            out.push_back(u(t.text(i, 0)) + " " + u(t.text(i, 3)) + "-" + u(t.text(i, 5)));
        return out;
    }

    AllFaresResult run(std::string_view number, std::string_view from, std::string_view to) {
        s().setInputText(query::Input::TrainNumber, g(number));
        s().setInputText(query::Input::Departure, g(from));
        s().setInputText(query::Input::Arrival, g(to));
        return showAllFares(s());
    }
};

TEST_F(AllFares, BothEmptyHintsThenListsFromTheFirstStation) {
    // Lower case and a trailing blank still find K101.
    const AllFaresResult r = run("k101 ", "", "");
    EXPECT_EQ(r.outcome, Outcome::Ran);
    EXPECT_EQ(messages(), std::vector<std::string>{"输入发站,可显示该发站此车次至各站票价信息,如为空,默认为始发站."});
    EXPECT_EQ(listedFares(), (std::vector<std::string>{" K101 甲城-乙城", " 甲城-乙城西", " 甲城-丙城", " 甲城-丁城"}));
    // Later rows carry their position instead of number, route and class.
    EXPECT_EQ(column(2), (std::vector<std::string>{"新空特快", "2", "3", "4"}));
    EXPECT_EQ(u(s().resultCount()), "4");
    EXPECT_EQ(s().mode(), query::QueryMode::AllFares);
    EXPECT_FALSE(s().table().sortEnabled());
    EXPECT_EQ(s().input(query::Input::Departure), "") << "the page's texts are restored";
}

TEST_F(AllFares, RowsArePricedAsStationToStationRows) {
    // Listed from 甲城, the fourth row is the ride to the terminal.
    run("K101", "甲城", "");
    // 500 km on the main distance, class 特快, air-conditioned, hard seat and both sleepers.
    const ResultRow& r = rowOf(3);
    EXPECT_EQ(u(r.toStation), "丁城");
    std::string scratch;
    const auto shown = [&](fare::FareField f) { return u(fare::fareText(r.fares(), f, scratch)); };
    EXPECT_EQ(shown(fare::FareField::HardSeat), "48");
    EXPECT_EQ(shown(fare::FareField::HardSleeper), "89/91/94");
    EXPECT_EQ(shown(fare::FareField::SoftSleeper), "134/139");
    EXPECT_EQ(shown(fare::FareField::SoftSeat), "－");
}

TEST_F(AllFares, ArrivalOnlyListsFromEveryEarlierStop) {
    run("K101", "", "丙城");
    // Three stops lie before 丙城, giving one row each; the rows run in travel order. The hint
    // belongs to the case of two empty stations and must not appear here.
    EXPECT_EQ(listedFares(), (std::vector<std::string>{" K101 甲城-丙城", " 乙城-丙城", " 乙城西-丙城"}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(AllFares, BothGivenStopAtTheArrivalAndEmptyTheArrivalBox) {
    // Giving both stations leaves a single row, without the ride on to 丁城. The result asks for the
    // arrival box to be emptied, while the session keeps the typed text.
    const AllFaresResult r = run("K101", "乙城西", "丙城");
    EXPECT_EQ(listedFares(), std::vector<std::string>{" K101 乙城西-丙城"});
    EXPECT_TRUE(r.arrivalBoxEmptied);
    EXPECT_EQ(u(s().input(query::Input::Arrival)), "丙城") << "the session's text is restored";
}

TEST_F(AllFares, ArrivalThatNoLaterStopMatchesListsToTheTerminal) {
    // 甲城 is a stop of this train but lies before 丙城, so it does not count as an arrival and the
    // list runs on to the terminal.
    run("K101", "丙城", "甲城");
    EXPECT_EQ(listedFares(), std::vector<std::string>{" K101 丙城-丁城"});
}

// A typed text is a prefix of the station names: a traveller typing 乙城 gets the fares
// from 乙城 and from 乙城西, which the all-fares list shows (not only exact names).
TEST_F(AllFares, PrefixOfTwoStationsListsTheFaresFromBoth) {
    run("K101", "乙城", "");
    // 乙城 has three later stops and 乙城西 has two, hence five rows, grouped by departure.
    EXPECT_EQ(listedFares(), (std::vector<std::string>{" K101 乙城-乙城西", " 乙城-丙城", " 乙城-丁城", " 乙城西-丙城",
                                                       " 乙城西-丁城"}));
}

TEST_F(AllFares, PrefixArrivalListsToBothStations) {
    run("K101", "", "乙城");
    // The departure 乙城 appears once, because only 乙城西 matches the prefix after it.
    EXPECT_EQ(listedFares(), (std::vector<std::string>{" K101 甲城-乙城", " 甲城-乙城西", " 乙城-乙城西"}));
}

TEST_F(AllFares, BetweenStopsAtTheFirstStationThePrefixMatches) {
    run("K101", "甲城", "乙城");
    // 乙城西 also matches the prefix, but with both stations given the list ends at the first match.
    EXPECT_EQ(listedFares(), std::vector<std::string>{" K101 甲城-乙城"});
}

TEST_F(AllFares, DefaultFirstStationIsThatStationOnly) {
    run("T7", "", "");
    // The default takes 甲城 as an exact station, so 甲城东 is no departure here. Typed below, the same
    // name is a prefix, and the ride from 甲城东 is added.
    EXPECT_EQ(listedFares(), (std::vector<std::string>{" T7 甲城-甲城东", " 甲城-丙城"}));
    prompter.messages.clear();
    run("T7", "甲城", "");
    EXPECT_EQ(listedFares(), (std::vector<std::string>{" T7 甲城-甲城东", " 甲城-丙城", " 甲城东-丙城"}));
}

TEST_F(AllFares, FirstTrainOfTheNumberWithAMatchingStopIsListed) {
    // A match at the terminal is enough to settle on the first K101, even though it yields no row.
    // 戊城 is not on that train, so the next run moves on to the second K101.
    run("K101", "丁城", "");
    EXPECT_TRUE(listedFares().empty()) << "丁城 ends the first K101: no later stop, and no other train";
    run("K101", "戊城", "");
    EXPECT_EQ(listedFares(), std::vector<std::string>{" K101 戊城-丁城"});
    // Train 2 is found by its plain number, yet the list shows it as T7.
    run("1461", "甲城东", "");
    EXPECT_EQ(listedFares(), std::vector<std::string>{" T7 甲城东-丙城"});
}

TEST_F(AllFares, FailureTable) {
    struct Case {
        const char* name;
        const char* number;
        const char* from;
        Outcome outcome;
        std::vector<std::string> messages;
        bool listKept; // the previous list stays
        int rows;
    };
    // K901 and K102 fail at different steps: no entry starts with 9, so its range is 99999 and the
    // query is ignored with the list kept, while digit 1 has a range in which 102 is not found,
    // which brings a message and an empty list.
    const Case cases[] = {
        {"empty", " ", "甲城", Outcome::Refused, {"车次信息为空，请输入要查询的车次"}, true, 4},
        {"sevenCharacters", "K101234", "甲城", Outcome::Ignored, {}, true, 4},
        {"letterWithoutDigit", "KX1", "甲城", Outcome::Ignored, {}, true, 4},
        {"neitherLetterNorDigit", "#101", "甲城", Outcome::Ignored, {}, true, 4},
        {"noRangeForTheDigit", "K901", "甲城", Outcome::Ignored, {}, true, 4},
        {"noSuchNumber", "K102", "甲城", Outcome::Refused, {"无此车次！"}, false, 0},
        {"noStopMatches", "K101", "己城", Outcome::Ran, {}, false, 0},
    };
    for (const Case& c : cases) {
        // A good query first puts four rows in the table, so a list that was kept can be told from
        // one that was cleared. Its messages are dropped so that just those of the failing query
        // are compared.
        run("K101", "甲城", "");
        ASSERT_EQ(s().table().rowCount(), 4);
        prompter.messages.clear();
        const AllFaresResult r = run(c.number, c.from, "");
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(messages(), c.messages) << c.name;
        EXPECT_EQ(s().table().rowCount(), c.rows) << c.name;
        if (!c.listKept && c.outcome == Outcome::Ran) {
            EXPECT_EQ(u(s().resultCount()), "0") << c.name;
        }
        // Redrawing must be on again whichever way the query ended, early returns included.
        EXPECT_TRUE(s().table().redrawEnabled()) << c.name;
    }
}

} // namespace
} // namespace mocheng::query::testing
