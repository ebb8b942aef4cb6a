// The train detail of a listed row: stops, days, speeds, totals, title and the blue stretch.
#include "query/train_detail.h"
#include "search_network.h"

namespace mocheng::query::testing {
namespace {

// T13 北京 20:00 -> 上海 16:05 the next day, 1462 km; it reaches 济南 at 23:58 and
// leaves at 00:04, so the stop's day digit is that of the departure.
TrainSpec t13() {
    TrainSpec t;
    t.numbers = "T13";
    t.stops = {{"北京", "", "2000", 0, 0},
               {"天津", "2130", "2135", 0, 137},
               {"济南", "2358", "0004", 1, 495},
               {"南京", "0500", "0510", 1, 1100},
               {"上海", "1605", "", 1, 1462}};
    return t;
}

class TrainDetailTest : public SessionTest {
protected:
    // The detail of the first listed row of a query.
    TrainDetail detailOf(std::string_view from, std::string_view to) {
        EXPECT_EQ(query(from, to), Outcome::Ran);
        EXPECT_GT(s().table().rowCount(), 0);
        std::optional<TrainDetail> d = computeTrainDetail(s(), 0);
        EXPECT_TRUE(d.has_value());
        return d.value_or(TrainDetail{});
    }
    static std::vector<std::string> lines(const TrainDetail& d, std::string StopLine::*field) {
        std::vector<std::string> out;
        for (const StopLine& l : d.stopLines) out.push_back(u(l.*field));
        return out;
    }
    static std::vector<Colour> colours(const TrainDetail& d) {
        std::vector<Colour> out;
        for (const StopLine& l : d.stopLines) out.push_back(l.textColour);
        return out;
    }
};

TEST_F(TrainDetailTest, StopsDaysSpeedsAndTheTitle) {
    NetworkBuilder b;
    b.add(t13());
    load(b);
    const TrainDetail d = detailOf("天津", "南京");
    EXPECT_EQ(u(d.title()), "车次: T13历时20:05时速73km/h全程1462km");
    EXPECT_EQ(d.lastStopLine, 4);
    EXPECT_EQ(lines(d, &StopLine::lineStation), (std::vector<std::string>{"北京", "天津", "济南", "南京", "上海"}));
    EXPECT_EQ(lines(d, &StopLine::numberAtStop), (std::vector<std::string>(5, " T13")));
    EXPECT_EQ(lines(d, &StopLine::seq), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(lines(d, &StopLine::kmFromFirst), (std::vector<std::string>{"0", "137", "495", "1100", "1462"}));
    EXPECT_EQ(lines(d, &StopLine::arriveText), (std::vector<std::string>{"", "21:30", "23:58", "05:00", "16:05"}));
    EXPECT_EQ(lines(d, &StopLine::departText), (std::vector<std::string>{"20:00", "21:35", "00:04", "05:10", ""}));
    EXPECT_EQ(lines(d, &StopLine::dayLabel), (std::vector<std::string>{"当天", "当天", "第二天", "第二天", "第二天"}));
    // 济南 is reached before midnight: 358 km in 2:23, not in a day more.
    EXPECT_EQ(lines(d, &StopLine::speedText), (std::vector<std::string>{"", "91", "150", "123", "33"}));
    EXPECT_EQ(colours(d), (std::vector<Colour>{kBlack, kBlue, kBlue, kBlue, kBlack}));

    ResultTable t;
    fillDetailTable(d, t);
    ASSERT_EQ(t.rowCount(), 5);
    EXPECT_EQ(u(t.columns()[1].name), "站序");
    EXPECT_EQ(u(t.text(2, 2)), "济南");
    EXPECT_EQ(t.textColour(2, 7), kBlue);
    EXPECT_FALSE(t.clickHeader(0)); // the stops stay in route order
}

TEST_F(TrainDetailTest, NoTimeBetweenStopsLongRunsAndManyStops) {
    NetworkBuilder b;
    b.train("K5", {{"甲城", "", "0800", 0, 0}, {"乙城", "0800", "0805", 0, 10}, {"丙城", "0805", "", 0, 20}});
    b.train("Z9", {{"丁城", "", "0800", 0, 0}, {"戊城", "1000", "", 5, 3000}});
    TrainSpec many;
    many.numbers = "Y1";
    for (int i = 0; i < 105; ++i)
        many.stops.push_back({"站点" + std::to_string(i), i ? "0900" : "", i < 104 ? "0900" : "", 0, i});
    b.add(many);
    load(b);

    const TrainDetail k5 = detailOf("甲城", "丙城");
    EXPECT_EQ(lines(k5, &StopLine::speedText), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(u(k5.title()), "车次: K5历时00:05时速240km/h全程20km");

    const TrainDetail z9 = detailOf("丁城", "戊城");
    EXPECT_EQ(lines(z9, &StopLine::dayLabel), (std::vector<std::string>{"当天", "第六天"}));

    const TrainDetail y1 = detailOf("站点0", "站点104");
    ASSERT_EQ(y1.stopLines.size(), 105u);
    EXPECT_EQ(y1.lastStopLine, 104);
    EXPECT_EQ(u(y1.stopLines.back().seq), "105");
    EXPECT_EQ(u(y1.averageSpeed), "");
}

TEST_F(TrainDetailTest, RulesOnTheTrainsDateAtEachStop) {
    NetworkBuilder b;
    TrainSpec k7;
    k7.numbers = "K7";
    k7.stops = {{"甲城", "", "2200", 0, 0},
                {"乙城", "2300", "2305", 0, 60},
                {"丙城", "0100", "0105", 1, 180},
                {"丁城", "0300", "", 1, 300}};
    k7.rules = {
        // Due on the 15th (day 0 of a two-day cycle): 乙城 is not listed.
        {"20260615", "20260615", 'Q', "1", 2, "乙城"},
        // 丙城 is reached on the 16th, day 1 of the cycle, which the pattern leaves out.
        {"20260615", "20260616", 'Q', "1", 2, "丙城"},
        // 丁城 is reached on the 16th: the 15th's rule does not touch it, the time change does.
        {"20260615", "20260615", 'Q', "1", 1, "丁城"},
        {"20260616", "20260616", 'P', "1", 1, "丁城", "0320", "    "},
    };
    b.add(k7);
    TrainSpec k9;
    k9.numbers = "K9";
    k9.stops = {{"甲城", "", "0800", 0, 0}, {"乙城", "0900", "0905", 0, 60}, {"丙城", "1000", "", 0, 120}};
    k9.rules = {{"20260601", "20260630", 'R', "1", 1, "乙城"},
                {"20260601", "20260630", 'Q', "1", 1, "乙城"},
                {"20260601", "20260630", 'Q', "1", 1, "丙城"}};
    b.add(k9);
    load(b);

    const TrainDetail k7d = detailOf("甲城", "丙城");
    EXPECT_EQ(lines(k7d, &StopLine::lineStation), (std::vector<std::string>{"甲城", "丙城", "丁城"}));
    EXPECT_EQ(lines(k7d, &StopLine::arriveText), (std::vector<std::string>{"", "01:00", "03:20"}));
    EXPECT_EQ(u(k7d.stopLines.back().arriveRaw), "0320");
    EXPECT_EQ(u(k7d.totalDuration), "05:20");

    // The R rule keeps 乙城 against the Q rule after it; 丙城, the route's last stop,
    // is dropped and the totals run to the last listed stop.
    s().presetFilter(Filter::RunningOnly, false);
    const TrainDetail k9d = detailOf("甲城", "乙城");
    EXPECT_EQ(lines(k9d, &StopLine::lineStation), (std::vector<std::string>{"甲城", "乙城"}));
    EXPECT_EQ(u(k9d.title()), "车次: K9历时01:00时速60km/h全程60km");
}

TEST_F(TrainDetailTest, TheBlueStretchEndsAtTheArrivalAndNeverStartsOnTheLastLine) {
    NetworkBuilder b;
    b.train("K1", {{"甲城", "", "0800", 0, 0},
                   {"乙城", "0900", "0905", 0, 60},
                   {"丙城", "1000", "1005", 0, 120},
                   {"甲城", "1100", "", 0, 180}});
    load(b);
    const TrainDetail d = detailOf("甲城", "乙城");
    EXPECT_EQ(colours(d), (std::vector<Colour>{kBlue, kBlue, kBlack, kBlack}));
}

TEST_F(TrainDetailTest, NoWindowWithoutAMatchingRow) {
    NetworkBuilder b;
    b.add(t13());
    load(b);
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    ASSERT_EQ(s().table().rowCount(), 1);
    EXPECT_FALSE(computeTrainDetail(s(), -1));
    EXPECT_FALSE(computeTrainDetail(s(), 1));
    // The item keeps the texts it was listed with while its row changes.
    std::vector<std::string> shown;
    for (int c = 0; c < s().table().columnCount(); ++c) shown.emplace_back(s().table().text(0, c));
    const std::vector<std::string_view> texts(shown.begin(), shown.end());
    s().tableForView().keepTexts(0, texts);
    const std::string otherTerminal = g("南京"); // the row's route becomes 北京-南京
    s().rowsForTesting().row(0).terminalStation = otherTerminal;
    EXPECT_FALSE(computeTrainDetail(s(), 0));
}

} // namespace
} // namespace mocheng::query::testing
