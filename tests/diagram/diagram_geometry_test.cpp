// Where the diagrams put each stop: minutes and km of a train's run from its stop list
// (over midnight, with dwells and the traveller's stretch), the timetable graph of a
// station-to-station list on a small network, class colours, and the mapping to pixels.
#include "diagram/diagram_geometry.h"
#include "network_fixture.h"
#include "query/query_texts.h"
#include "text/gb2312.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mocheng::diagram {
namespace {

using text::gb;

// station, km, arrival and departure (HHMM, "" for none), day digit, on the stretch
query::StopLine line(const char* station, int km, const char* arrive, const char* depart, int day, bool blue) {
    query::StopLine l;
    l.lineStation = gb(station);
    l.kmFromFirst = std::to_string(km);
    l.arriveRaw = *arrive ? arrive : "    ";
    l.departRaw = *depart ? depart : "    ";
    if (*arrive) l.arriveText = std::string(arrive, 2) + ":" + (arrive + 2);
    if (*depart) l.departText = std::string(depart, 2) + ":" + (depart + 2);
    l.dayDiff = std::to_string(day);
    l.textColour = blue ? query::kBlue : query::kBlack;
    return l;
}

// 甲 22:00; 乙 23:50-00:05, whose day digit is the next day's; 丙 02:00-02:10; 丁 06:00.
// The traveller rides 乙 to 丙.
query::TrainDetail nightTrain() {
    query::TrainDetail d;
    d.detailTrainNumber = " K21";
    d.stopLines = {line("甲", 0, "", "2200", 0, false), line("乙", 100, "2350", "0005", 1, true),
                   line("丙", 220, "0200", "0210", 1, true), line("丁", 400, "0600", "", 1, false)};
    d.lastStopLine = 3;
    return d;
}

struct Place {
    const char* station;
    int km;
    long long arrive;
    long long depart;
    bool inStretch;
};

void expectStops(const TrainRun& run, const std::vector<Place>& want) {
    ASSERT_EQ(run.stops.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].station);
        const StopMark& s = run.stops[i];
        EXPECT_EQ(s.station, gb(want[i].station));
        EXPECT_EQ(s.km, want[i].km);
        EXPECT_EQ(s.arrive, want[i].arrive);
        EXPECT_EQ(s.depart, want[i].depart);
        EXPECT_EQ(s.inStretch, want[i].inStretch);
    }
}

TEST(TrainRunGeometry, StopsLieAtTheirMinutesAndKilometresOverMidnight) {
    const TrainRun run = runOfDetail(nightTrain());
    EXPECT_EQ(run.trainNumber, "K21");
    // 乙 is reached at 23:50 of the first day although its day digit says the second.
    expectStops(run, {{"甲", 0, 1320, 1320, false},
                      {"乙", 100, 1430, 1445, true},
                      {"丙", 220, 1560, 1570, true},
                      {"丁", 400, 1800, 1800, false}});
    EXPECT_EQ(run.stops[1].dwell(), 15);
    EXPECT_EQ(run.stops[2].dwell(), 10);
}

TEST(TrainRunGeometry, TimesNeverRunBackwardsWhateverTheDayDigits) {
    query::TrainDetail d = nightTrain();
    d.stopLines[2].dayDiff = "0"; // a day digit that did not move on at midnight
    d.stopLines[3].dayDiff = "0";
    const TrainRun run = runOfDetail(d);
    ASSERT_EQ(run.stops.size(), 4u);
    EXPECT_EQ(run.stops[2].arrive, 1560);
    EXPECT_EQ(run.stops[3].arrive, 1800);
    // A line without any time is no point of the run.
    d = nightTrain();
    d.stopLines[2].arriveText.clear();
    d.stopLines[2].departText.clear();
    EXPECT_EQ(runOfDetail(d).stops.size(), 3u);
}

TEST(TrainRunGeometry, TheDiagramFramesWholeHoursAndTheStationsByKm) {
    const Diagram d = trainDiagram(nightTrain(), gb("新空特快"));
    EXPECT_TRUE(d.oneTrain);
    ASSERT_EQ(d.runs.size(), 1u);
    EXPECT_EQ(d.runs[0].kind, ClassKind::Express);
    EXPECT_EQ(d.timeFirst, 22 * 60);
    EXPECT_EQ(d.timeLast, 30 * 60);
    EXPECT_EQ(d.kmLast, 400);
    ASSERT_EQ(d.stations.size(), 4u);
    EXPECT_EQ(d.stations[3].name, gb("丁"));
    EXPECT_EQ(d.stations[3].km, 400);

    // Time across, distance up, in a plot of 480 × 200 pixels at (10, 20).
    const Scale s(d, {10, 20, 480, 200});
    const Point start = s.at(22 * 60, 0), end = s.at(30 * 60, 400), middle = s.at(26 * 60, 200);
    EXPECT_DOUBLE_EQ(start.x, 10);
    EXPECT_DOUBLE_EQ(start.y, 220);
    EXPECT_DOUBLE_EQ(end.x, 490);
    EXPECT_DOUBLE_EQ(end.y, 20);
    EXPECT_DOUBLE_EQ(middle.x, 250);
    EXPECT_DOUBLE_EQ(middle.y, 120);
    EXPECT_EQ(hourTicks(d, 2), (std::vector<long long>{1320, 1440, 1560, 1680, 1800}));
}

TEST(TrainRunGeometry, StationLabelsThatWouldOverlapGiveWayButTheEndsStay) {
    Diagram d;
    d.kmLast = 105;
    d.timeLast = 60;
    d.stations = {{"a", 0}, {"b", 10}, {"c", 100}, {"d", 105}};
    const Scale s(d, {0, 0, 100, 105});
    EXPECT_EQ(spacedStations(d, s, 12), (std::vector<std::size_t>{0, 3}));
    EXPECT_EQ(spacedStations(d, s, 5), (std::vector<std::size_t>{0, 1, 2, 3}));
    d.stations = {{"a", 0}, {"b", 1}};
    EXPECT_EQ(spacedStations(d, s, 12), (std::vector<std::size_t>{0, 1}));
    // Where a train ends wins over a plain stop beside it.
    d.kmLast = 100;
    const Scale hundred(d, {0, 0, 100, 100});
    d.stations = {{"a", 0}, {"b", 50}, {"c", 55, true}, {"d", 100}};
    EXPECT_EQ(spacedStations(d, hundred, 12), (std::vector<std::size_t>{0, 2, 3}));
    d.stations[2].runEnd = false;
    EXPECT_EQ(spacedStations(d, hundred, 12), (std::vector<std::size_t>{0, 1, 3}));
}

TEST(ClassKinds, EveryClassNameOfTheRowBuilderHasItsColour) {
    const query::QueryTexts& t = query::queryTexts();
    const std::pair<std::string, ClassKind> cases[] = {
        {t.highSpeed, ClassKind::HighSpeed},
        {t.intercity, ClassKind::HighSpeed},
        {t.multipleUnit, ClassKind::MultipleUnit},
        {t.plainClasses[0], ClassKind::Express},
        {t.airConClasses[1], ClassKind::Express},
        {t.plainClasses[4], ClassKind::Fast},
        {t.airConClasses[2], ClassKind::Ordinary},
        {t.plainClasses[3], ClassKind::Ordinary},
        {t.suburban, ClassKind::Ordinary},
        {"X", ClassKind::Other},
        {"", ClassKind::Other},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(classKind(name), kind) << text::toUtf8(name);
}

// ---- From a session's list ---------------------------------------------------------------

class ListGeometry : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(network.ok()); }
    testing::DiagramNetwork network;

    static const TrainRun* runOf(const Diagram& d, const char* number) {
        const auto it =
            std::find_if(d.runs.begin(), d.runs.end(), [&](const TrainRun& r) { return r.trainNumber == number; });
        return it == d.runs.end() ? nullptr : &*it;
    }
};

TEST_F(ListGeometry, EachListedTrainRunsFromTheDepartureStationOnTheTravelDate) {
    const Diagram d = listDiagram(network.query("甲城", "乙城"));
    EXPECT_FALSE(d.oneTrain);
    EXPECT_EQ(d.title, gb("甲城→乙城 2026-06-15"));
    ASSERT_EQ(d.runs.size(), 2u);
    const TrainRun* g = runOf(d, "G11");
    const TrainRun* k = runOf(d, "K21");
    ASSERT_TRUE(g && k);
    // G11 is cut to its stretch: 丙城 lies before the departure station; km count from 甲城.
    expectStops(*g, {{"甲城", 0, 480, 480, true}, {"中城", 100, 540, 542, true}, {"乙城", 200, 600, 600, true}});
    expectStops(*k, {{"甲城", 0, 1320, 1320, true}, {"中城", 100, 1430, 1445, true}, {"乙城", 220, 1560, 1560, true}});
    EXPECT_EQ(g->kind, ClassKind::HighSpeed);
    EXPECT_EQ(k->kind, ClassKind::Express);
    EXPECT_EQ(d.timeFirst, 8 * 60);
    EXPECT_EQ(d.timeLast, 26 * 60);
    EXPECT_EQ(d.kmLast, 220);
}

TEST_F(ListGeometry, ABoardingAfterMidnightLiesOnTheTravelDate) {
    const Diagram d = listDiagram(network.query("中城", "乙城"));
    const TrainRun* k = runOf(d, "K21");
    ASSERT_TRUE(k);
    // Boarded at 00:05 on the travel date (the train left 甲城 the evening before).
    expectStops(*k, {{"中城", 0, 5, 5, true}, {"乙城", 120, 120, 120, true}});
}

TEST_F(ListGeometry, TheTrainDiagramMarksTheTravellersStretch) {
    const auto whole = trainDiagram(network.train("K21"), 0);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->runs.size(), 1u);
    expectStops(whole->runs[0],
                {{"甲城", 0, 1320, 1320, true}, {"中城", 100, 1430, 1445, true}, {"乙城", 220, 1560, 1560, true}});

    const auto part = trainDiagram(network.train("G11", "甲城", "中城"), 0);
    ASSERT_TRUE(part);
    expectStops(part->runs[0], {{"丙城", 0, 420, 420, false},
                                {"甲城", 50, 470, 480, true},
                                {"中城", 150, 540, 542, true},
                                {"乙城", 250, 600, 600, false}});
    EXPECT_EQ(part->runs[0].kind, ClassKind::HighSpeed);
    EXPECT_FALSE(trainDiagram(network.train("G11"), 5));
}

TEST_F(ListGeometry, AnEmptyListDrawsAnEmptyDay) {
    const Diagram d = listDiagram(network.query("乙城", "甲城"));
    EXPECT_TRUE(d.runs.empty());
    EXPECT_EQ(d.timeFirst, 0);
    EXPECT_EQ(d.timeLast, 24 * 60);
    EXPECT_EQ(d.kmLast, 1);
}

} // namespace
} // namespace mocheng::diagram

namespace mocheng::diagram {
namespace {

TEST_F(ListGeometry, ADetailFindsTheClassOfItsOwnRow) {
    query::QuerySession& s = network.query("甲城", "乙城");
    for (int item = 0; item < s.table().rowCount(); ++item) {
        const auto detail = query::computeTrainDetail(s, item);
        ASSERT_TRUE(detail);
        const auto d = trainDiagram(s, item);
        ASSERT_TRUE(d);
        EXPECT_EQ(classKind(trainClassOf(s, *detail)), d->runs[0].kind);
    }
    query::TrainDetail stranger;
    stranger.detailTrainNumber = "Z1";
    EXPECT_EQ(trainClassOf(s, stranger), "");
}

} // namespace
} // namespace mocheng::diagram
