// 车次 查询: the number indexes, the suffix letters, the digit pass and the served stops.
#include "search_network.h"

#include <algorithm>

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
    ruled("K28", {qStart, qEnd, {"20260601", "20260630", 'Q', "1", 1, "乙城"},
                  {"20260601", "20260630", 'Q', "1", 1, "丙城"}});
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
        s().trainNumberText = g(number);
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
        EXPECT_EQ(s().queryMode, 1);
    }
}

TEST_F(TrainNumberQuery, MissingNthTrainAndUnknownFourDigitNumbersListNothingSilently) {
    // 2000 has no plain range at all: its digit pass still starts a new list.
    for (const char* typed : {"K1461C", "T1461B", "1460", "2000"}) {
        prompter.messages.clear();
        ASSERT_EQ(train("13"), Outcome::Ran);
        EXPECT_EQ(train(typed), Outcome::Ran) << typed;
        EXPECT_EQ(s().resultTable.rowCount(), 0) << typed;
        EXPECT_EQ(s().resultCountText, "0") << typed;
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
        {"  ", empty},        {"1234567", malformed}, {"K", malformed},   {"KK12", malformed},
        {"#12", malformed},   {"上海", malformed},     {"　13", malformed}, {"Z99", unknown},
        {"999", unknown},     {"D13", unknown},        {"K1463", unknown},
    };
    for (const auto& c : cases) {
        prompter.messages.clear();
        EXPECT_EQ(train(c.typed), Outcome::Refused) << c.typed;
        EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.typed;
        EXPECT_EQ(s().resultTable.rowCount(), 0) << c.typed;
        EXPECT_TRUE(s().resultTable.redrawEnabled()) << c.typed;
    }
}

TEST_F(TrainNumberQuery, ARefusalBeforeTheSearchLeavesTheList) {
    ASSERT_EQ(train("13"), Outcome::Ran);
    EXPECT_EQ(train("KK12"), Outcome::Refused);
    EXPECT_EQ(s().resultTable.rowCount(), 2);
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
    ASSERT_EQ(s().resultSet.count(), 1);
    EXPECT_EQ(u(s().resultSet.row(0).fromStation), "甲城");
    EXPECT_NE(s().resultSet.row(0).runStatus, 1);
}

TEST_F(TrainNumberQuery, ANewTravelDateRunsTheQueryAgain) {
    ASSERT_EQ(train("13"), Outcome::Ran); // leaves its four-character key behind
    ASSERT_EQ(train("K30"), Outcome::Ran);
    ASSERT_NE(s().resultSet.row(0).runStatus, 1);
    s().changeTravelDate(std::chrono::year{2027} / 1 / 5);
    ASSERT_EQ(s().resultSet.count(), 1);
    EXPECT_EQ(s().resultSet.row(0).runStatus, 1);
    EXPECT_EQ(listed(), std::vector<std::string>{"K30 甲城-乙城"});
}

TEST_F(TrainNumberQuery, TheTrainNumberColumnDropsAFinalLetterOfTheFullNumber) {
    NetworkBuilder b;
    b.train("K5/K6A", {{"甲城", "", "0800", 0, 0}, {"乙城", "1000", "", 0, 100}});
    loadNetwork(b);
    ASSERT_EQ(train("K5"), Outcome::Ran);
    EXPECT_EQ(column(0), std::vector<std::string>{" K5/K6"});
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
    std::sort(byDigits.begin(), byDigits.end(), [](const std::string& a, const std::string& b) {
        return a.substr(1, 4) + a[0] < b.substr(1, 4) + b[0];
    });
    image = withTable(image, data::Table::TrainNumbersByDigits, byDigits);
    loadImage(image);

    EXPECT_EQ(train("1461"), Outcome::Ran);
    EXPECT_EQ(s().resultTable.rowCount(), 4);
    EXPECT_EQ(train("Z1461"), Outcome::Ran);
    EXPECT_EQ(s().resultTable.rowCount(), 0);
    EXPECT_EQ(train("T13"), Outcome::Ran);
    EXPECT_EQ(listed(), std::vector<std::string>{"T13 乙城-丙城"});
    EXPECT_EQ(train("K7"), Outcome::Refused);   // bucket 7 has no record
    EXPECT_EQ(train("Z9999"), Outcome::Refused); // likewise bucket 9
}

} // namespace
} // namespace mocheng::query::testing
