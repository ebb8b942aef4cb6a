// 车次 查询: the number indexes, the suffix letters, the digit pass and the served stops.
#include "search_network.h"

#include <algorithm>
#include <cstdio>

namespace mocheng::query::testing {
namespace {

// Plain 13 and 1461; prefixed K13, T13, two trains K1461, T1461, K1462; K2x trains with
// stop rules for the served-stop rule; K30 not valid yet on the travel date.
NetworkBuilder network() {
    NetworkBuilder b;
    auto two = [&](std::string number, std::string from, std::string to) {
        b.train(std::move(number), {{from, "", "0800", 0, 0}, {to, "1000", "", 0, 100}});
    };
    two("13", "甲城", "乙城");
    two("K13", "甲城", "丙城");
    two("T13", "乙城", "丙城");
    two("1461", "甲城", "丁城");
    two("K1461", "甲城", "乙城");
    two("K1461", "丙城", "丁城");
    two("T1461", "乙城", "丁城");
    two("K1462", "甲城", "乙城");

    auto ruled = [&](std::string number, std::vector<RuleSpec> rules) {
        TrainSpec t;
        t.numbers = std::move(number);
        t.stops = {{"甲城", "", "0600", 0, 0},
                   {"乙城", "0700", "0705", 0, 50},
                   {"丙城", "0800", "0805", 0, 100},
                   {"丁城", "0900", "", 0, 150}};
        t.rules = std::move(rules);
        b.add(std::move(t));
    };
    const RuleSpec qStart{"20260601", "20260630", 'Q', "1", 1, "甲城"};
    const RuleSpec rStart{"20260601", "20260630", 'R', "1", 1, "甲城"};
    const RuleSpec qEnd{"20260601", "20260630", 'Q', "1", 1, "丁城"};
    const RuleSpec qLater{"20260701", "20260731", 'Q', "1", 1, "甲城"};
    ruled("K20", {qStart});
    ruled("K22", {rStart, qStart});
    ruled("K24", {qEnd});
    ruled("K26", {qLater});
    ruled("K28",
          {qStart, qEnd, {"20260601", "20260630", 'Q', "1", 1, "乙城"}, {"20260601", "20260630", 'Q', "1", 1, "丙城"}});
    TrainSpec later;
    later.numbers = "K30";
    later.validFrom = "20270101";
    later.stops = {{"甲城", "", "0800", 0, 0}, {"乙城", "1000", "", 0, 100}};
    b.add(later);
    return b;
}

class TrainNumberQuery : public SearchTest {
protected:
    void SetUp() override { loadNetwork(network()); }
    Outcome train(std::string_view number) {
        s().setInputText(query::Input::TrainNumber, g(number));
        return s().runTrainNumberQuery();
    }
};

struct Found {
    const char* typed;
    std::vector<std::string> listed;
};

TEST_F(TrainNumberQuery, FindsEveryTrainBearingTheNumber) {
    const Found cases[] = {
        {"t13 ", {"T13 乙城-丙城"}},
        // Up to three digits: the prefixed trains only, by prefix letter.
        {"13", {"K13 甲城-丙城", "T13 乙城-丙城"}},
        // Four digits: the plain train first, then the prefixed ones.
        {"1461", {"1461 甲城-丁城", "K1461 甲城-乙城", "K1461 丙城-丁城", "T1461 乙城-丁城"}},
        {"1462", {"K1462 甲城-乙城"}},
        {"K1461", {"K1461 甲城-乙城", "K1461 丙城-丁城"}},
        {"K1461B", {"K1461 丙城-丁城"}},
        {"K1461A", {"K1461 甲城-乙城"}},
        // A final letter beyond E selects nothing; only the first five characters count.
        {"K1461X", {"K1461 甲城-乙城", "K1461 丙城-丁城"}},
        {"K14619", {"K1461 甲城-乙城", "K1461 丙城-丁城"}},
    };
    for (const Found& c : cases) {
        prompter.messages.clear();
        EXPECT_EQ(train(c.typed), Outcome::Ran) << c.typed;
        EXPECT_EQ(listed(), c.listed) << c.typed;
        EXPECT_TRUE(messages().empty()) << c.typed;
        EXPECT_EQ(s().mode(), query::QueryMode::TrainNumber);
    }
}

TEST_F(TrainNumberQuery, MissingNthTrainAndUnknownFourDigitNumbersListNothingSilently) {
    // 2000 has no plain range at all: its digit pass still starts a new list.
    for (const char* typed : {"K1461C", "T1461B", "1460", "2000"}) {
        prompter.messages.clear();
        ASSERT_EQ(train("13"), Outcome::Ran);
        EXPECT_EQ(train(typed), Outcome::Ran) << typed;
        EXPECT_EQ(s().table().rowCount(), 0) << typed;
        EXPECT_EQ(s().resultCount(), "0") << typed;
        EXPECT_TRUE(messages().empty()) << typed;
    }
}

TEST_F(TrainNumberQuery, RefusedNumbersGetTheirMessage) {
    const std::string empty = "车次信息为空，请输入要查询的车次";
    const std::string malformed = "车次信息输入有误，请核对后重新输入要查询的车次";
    const std::string unknown = "无此车次，请核对后重新输入要查询的车次";
    const struct {
        const char* typed;
        std::string message;
    } cases[] = {
        {"  ", empty},      {"1234567", malformed}, {"K", malformed},    {"KK12", malformed},
        {"#12", malformed}, {"上海", malformed},    {"　13", malformed}, {"Z99", unknown},
        {"999", unknown},   {"D13", unknown},       {"K1463", unknown},
    };
    for (const auto& c : cases) {
        prompter.messages.clear();
        EXPECT_EQ(train(c.typed), Outcome::Refused) << c.typed;
        EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.typed;
        EXPECT_EQ(s().table().rowCount(), 0) << c.typed;
        EXPECT_TRUE(s().table().redrawEnabled()) << c.typed;
    }
}

TEST_F(TrainNumberQuery, ARefusalBeforeTheSearchLeavesTheList) {
    ASSERT_EQ(train("13"), Outcome::Ran);
    EXPECT_EQ(train("KK12"), Outcome::Refused);
    EXPECT_EQ(s().table().rowCount(), 2);
}

TEST_F(TrainNumberQuery, RowsRunBetweenTheFirstAndLastServedStops) {
    const Found cases[] = {
        {"K20", {"K20 乙城-丁城"}},
        {"K22", {"K22 甲城-丁城"}}, // the R rule before the Q rule keeps 甲城
        {"K24", {"K24 甲城-丙城"}},
        {"K26", {"K26 甲城-丁城"}}, // its rule is for another month
        // No stop served: the train's own last stop, never another train's.
        {"K28", {"K28 丁城-丁城"}},
    };
    for (const Found& c : cases) {
        EXPECT_EQ(train(c.typed), Outcome::Ran) << c.typed;
        EXPECT_EQ(listed(), c.listed) << c.typed;
    }
}

TEST_F(TrainNumberQuery, ATrainThatDoesNotRunStillTakesItsRow) {
    ASSERT_EQ(train("K30"), Outcome::Ran);
    ASSERT_EQ(s().rows().count(), 1);
    EXPECT_EQ(u(s().rows().row(0).fromStation), "甲城");
    EXPECT_NE(s().rows().row(0).runStatus, 1);
}

TEST_F(TrainNumberQuery, ANewTravelDateRunsTheQueryAgain) {
    ASSERT_EQ(train("13"), Outcome::Ran); // leaves its four-character key behind
    ASSERT_EQ(train("K30"), Outcome::Ran);
    ASSERT_NE(s().rows().row(0).runStatus, 1);
    s().changeTravelDate(std::chrono::year{2027} / 1 / 5);
    ASSERT_EQ(s().rows().count(), 1);
    EXPECT_EQ(s().rows().row(0).runStatus, 1);
    EXPECT_EQ(listed(), std::vector<std::string>{"K30 甲城-乙城"});
}

TEST_F(TrainNumberQuery, TheTrainNumberColumnDropsAFinalLetterOfTheFullNumber) {
    NetworkBuilder b;
    b.train("K5/K6A", {{"甲城", "", "0800", 0, 0}, {"乙城", "1000", "", 0, 100}});
    loadNetwork(b);
    ASSERT_EQ(train("K5"), Outcome::Ran);
    EXPECT_EQ(column(0), std::vector<std::string>{" K5/K6"});
}

// Trains numbered K4x in every running state on Monday 15 June 2026, for the refresh that
// follows the search: K40 runs, K41 runs but its first stop is not served, K42 runs every
// other day and not today, K43 is suspended until 20 June, K44 is suspended for more
// than six months (never shown), K45 is not valid yet.
NetworkBuilder runningStates() {
    NetworkBuilder b;
    auto k4x = [&](std::string number, auto&& adjust) {
        TrainSpec t;
        t.numbers = std::move(number);
        t.stops = {{"甲城", "", "0800", 0, 0}, {"乙城", "0900", "0905", 0, 60}, {"丙城", "1000", "", 0, 100}};
        adjust(t);
        b.add(std::move(t));
    };
    k4x("K40", [](TrainSpec&) {});
    k4x("K41", [](TrainSpec& t) { t.rules = {{"20260601", "20260630", 'Q', "1", 1, "甲城"}}; });
    k4x("K42", [](TrainSpec& t) {
        t.cycleDays = 2;
        t.validFrom = "20260614";
    });
    k4x("K43", [](TrainSpec& t) { t.rules = {{"20260610", "20260619", '0'}}; });
    k4x("K44", [](TrainSpec& t) { t.rules = {{"20260610", "20270630", '0'}}; });
    k4x("K45", [](TrainSpec& t) { t.validFrom = "20270101"; });
    return b;
}

// What each train shows after 车次 查询: listed or not, text and background colour of
// its cells, and its remark.
TEST_F(TrainNumberQuery, RowsGoThroughTheListRefreshLikeEveryOtherSearch) {
    loadNetwork(runningStates());
    const struct {
        const char* typed;
        bool listed;
        Colour text, back;
        const char* remark;
    } cases[] = {
        {"K40", true, kRed, kWhite, ""},   // starts where the row starts
        {"K41", true, kBlack, kWhite, ""}, // the row starts at 乙城
        {"K42", true, kRed, kLightGrey, "隔日开，今日停"},
        {"K43", true, kRed, kLightGrey, "20260620开行"}, // suspended by a rule while filtered
        {"K44", false, {}, {}, ""},
        {"K45", true, kRed, kLightGrey, "2027.01.01开行"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(train(c.typed), Outcome::Ran) << c.typed;
        const ResultTable& t = s().table();
        ASSERT_EQ(t.rowCount(), c.listed ? 1 : 0) << c.typed;
        EXPECT_EQ(s().resultCount(), c.listed ? "1" : "0") << c.typed;
        EXPECT_TRUE(t.redrawEnabled()) << c.typed;
        if (!c.listed) continue;
        for (int col : {0, 15}) {
            EXPECT_EQ(t.textColour(0, col), c.text) << c.typed << " column " << col;
            EXPECT_EQ(t.backColour(0, col), c.back) << c.typed << " column " << col;
        }
        EXPECT_EQ(u(t.text(0, 15)), c.remark) << c.typed;
    }
}

TEST_F(TrainNumberQuery, TheFiltersApplyToItsRowsAndAtANewTravelDate) {
    loadNetwork(runningStates());
    s().presetFilter(Filter::RunningOnly, true);
    for (const char* typed : {"K42", "K43", "K44", "K45"}) {
        ASSERT_EQ(train(typed), Outcome::Ran) << typed;
        EXPECT_EQ(s().table().rowCount(), 0) << typed;
        EXPECT_EQ(s().resultCount(), "0") << typed;
    }
    ASSERT_EQ(train("K40"), Outcome::Ran);
    EXPECT_EQ(listed(), std::vector<std::string>{"K40 甲城-丙城"});

    // K42 runs on the next day; K43 again from 20 June.
    const std::pair<const char*, std::chrono::year_month_day> reruns[] = {
        {"K42", std::chrono::year{2026} / 6 / 16},
        {"K43", std::chrono::year{2026} / 6 / 20},
    };
    for (const auto& [typed, date] : reruns) {
        s().changeTravelDate(kTravelDate);
        ASSERT_EQ(train(typed), Outcome::Ran) << typed;
        ASSERT_EQ(s().table().rowCount(), 0) << typed;
        s().changeTravelDate(date);
        EXPECT_EQ(s().table().rowCount(), 1) << typed;
        EXPECT_EQ(s().table().backColour(0, 0), kWhite) << typed;
    }

    s().presetFilter(Filter::RunningOnly, false);
    s().setFilter(Filter::Down, false); // K43 is odd: a down train
    EXPECT_EQ(s().table().rowCount(), 0);
}

// Number indexes from a damaged file: ranges past the tables, a short range table,
// index records naming trains that do not exist.
TEST_F(TrainNumberQuery, DamagedNumberIndexesStayInsideTheirTables) {
    std::string image = withSearchIndexes(network().image());
    std::vector<std::string> ranges = tableRecords(image, data::Table::TrainNumberRanges);
    ranges[1] = "00000999980000099998"; // bucket 1 claims the whole of both indexes and more
    ranges.resize(5);                   // buckets 5..9 are missing
    image = withTable(image, data::Table::TrainNumberRanges, ranges);
    std::vector<std::string> byDigits = tableRecords(image, data::Table::TrainNumbersByDigits);
    byDigits.push_back("Z146199999"); // a Z1461 whose train does not exist
    std::sort(byDigits.begin(), byDigits.end(),
              [](const std::string& a, const std::string& b) { return a.substr(1, 4) + a[0] < b.substr(1, 4) + b[0]; });
    image = withTable(image, data::Table::TrainNumbersByDigits, byDigits);
    loadImage(image);

    EXPECT_EQ(train("1461"), Outcome::Ran);
    EXPECT_EQ(s().table().rowCount(), 4);
    EXPECT_EQ(train("Z1461"), Outcome::Ran);
    EXPECT_EQ(s().table().rowCount(), 0);
    EXPECT_EQ(train("T13"), Outcome::Ran);
    EXPECT_EQ(listed(), std::vector<std::string>{"T13 乙城-丙城"});
    EXPECT_EQ(train("K7"), Outcome::Refused);    // bucket 7 has no record
    EXPECT_EQ(train("Z9999"), Outcome::Refused); // likewise bucket 9
}

// A bucket whose digit range holds one record of a run of equal digits: the match widens
// past the range to every train of the number, wherever in the run the range falls.
TEST_F(TrainNumberQuery, AMatchWidensPastANarrowBucketRange) {
    const std::string image = withSearchIndexes(network().image());
    const std::vector<std::string> byDigits = tableRecords(image, data::Table::TrainNumbersByDigits);
    const std::vector<std::string> ranges = tableRecords(image, data::Table::TrainNumberRanges);
    std::vector<int> run;
    for (std::size_t i = 0; i < byDigits.size(); ++i)
        if (byDigits[i].substr(1, 4) == "1461") run.push_back(static_cast<int>(i));
    ASSERT_EQ(run.size(), 3u); // K1461 twice and T1461
    for (const int at : run) {
        std::vector<std::string> narrowed = ranges;
        char bounds[11];
        std::snprintf(bounds, sizeof bounds, "%05d%05d", at, at);
        narrowed[1].replace(10, 10, bounds);
        loadImage(withTable(image, data::Table::TrainNumberRanges, narrowed));
        // The number of the record the range holds: both K1461 or the one T1461.
        const std::string number = byDigits[static_cast<std::size_t>(at)].substr(0, 5);
        ASSERT_EQ(train(number), Outcome::Ran) << at;
        EXPECT_EQ(s().table().rowCount(), number == "K1461" ? 2 : 1) << at;
        ASSERT_EQ(train("1461"), Outcome::Ran) << at;
        EXPECT_EQ(s().table().rowCount(), 4) << at;
    }
}

} // namespace
} // namespace mocheng::query::testing
