// 车站 查询: each train once, by its time at the station; arrivals of ending trains in blue.
#include "query/display_columns.h"
#include "search_network.h"

namespace mocheng::query::testing {
namespace {

// At 乙城: K1 passes (arrives 08:10, leaves 08:15), K3 starts (08:05), K5 ends (08:00),
// T7 starts at 甲城 and ends at 乙城 later (09:30).
NetworkBuilder network() {
    NetworkBuilder b;
    b.train("K1", {{"甲城", "", "0700", 0, 0}, {"乙城", "0810", "0815", 0, 60}, {"丙城", "1000", "", 0, 200}});
    b.train("K3", {{"乙城", "", "0805", 0, 0}, {"丙城", "0950", "", 0, 140}});
    b.train("K5", {{"丁城", "", "0600", 0, 0}, {"乙城", "0800", "", 0, 120}});
    b.train("T7", {{"甲城", "", "0900", 0, 0}, {"乙城", "0930", "", 0, 60}});
    return b;
}

class StationTimetable : public SessionTest {
protected:
    void SetUp() override { load(network()); }
    Outcome station(std::string_view name) {
        s().setInputText(query::Input::Station, g(name));
        return s().runStationTimetable();
    }
};

TEST_F(StationTimetable, EachTrainOnceInTheOrderOfItsTimeAtTheStation) {
    ASSERT_EQ(station("乙城"), Outcome::Ran);
    // K5's arrival at 08:00 comes before K3's departure at 08:05; the passing K1 is one
    // departure row to its terminal, not also an arrival.
    EXPECT_EQ(listed(), (std::vector<std::string>{"K5 丁城-乙城", "K3 乙城-丙城", "K1 乙城-丙城", "T7 甲城-乙城"}));
    EXPECT_EQ(column(kSortKeyColumn), (std::vector<std::string>{"08:00", "08:05", "08:15", "09:30"}));
    EXPECT_EQ(s().resultCount(), "4");
    EXPECT_EQ(s().mode(), query::QueryMode::TimetableArrivals);
    EXPECT_TRUE(messages().empty());
}

TEST_F(StationTimetable, EndingTrainsAreBlueAndStartingTrainsRed) {
    ASSERT_EQ(station("乙城"), Outcome::Ran);
    const ResultTable& t = s().table();
    struct Expected {
        const char* train;
        int highlight;
        Colour text;
    };
    const Expected expected[] = {{" K5", 1, kBlue}, {" K3", 0, kRed}, {" K1", 0, kBlack}, {" T7", 1, kBlue}};
    ASSERT_EQ(t.rowCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(u(t.text(i, 0)), expected[i].train);
        EXPECT_EQ(rowOf(i).highlight, expected[i].highlight) << expected[i].train;
        EXPECT_EQ(t.textColour(i, 0), expected[i].text) << expected[i].train;
        EXPECT_EQ(t.backColour(i, 0), kWhite) << expected[i].train;
    }
}

TEST_F(StationTimetable, TheStationInputsOfThePageAreRestored) {
    s().setInputText(query::Input::Departure, g("甲城"));
    s().setInputText(query::Input::Arrival, g("丙城"));
    ASSERT_EQ(station("乙城"), Outcome::Ran);
    EXPECT_EQ(u(s().input(query::Input::Departure)), "甲城");
    EXPECT_EQ(u(s().input(query::Input::Arrival)), "丙城");
    // A station that is not found says so and leaves the list and the inputs.
    ASSERT_EQ(station("戊城"), Outcome::Refused);
    EXPECT_EQ(messages(), (std::vector<std::string>{"无此发站！"}));
    EXPECT_EQ(s().table().rowCount(), 0);
    EXPECT_EQ(s().rows().lastRowIndex(), -1);
    EXPECT_EQ(u(s().input(query::Input::Departure)), "甲城");
    EXPECT_EQ(u(s().input(query::Input::Arrival)), "丙城");
    EXPECT_TRUE(s().table().redrawEnabled());
}

TEST_F(StationTimetable, EmptyOrOneCharacterStationText) {
    ASSERT_EQ(query("甲城", "丙城"), Outcome::Ran);
    ASSERT_EQ(s().table().rowCount(), 1);

    EXPECT_EQ(station(""), Outcome::Refused);
    EXPECT_EQ(messages(), (std::vector<std::string>{"车站信息为空，请输入要查询的车站"}));
    EXPECT_EQ(listed(), (std::vector<std::string>{"K1 甲城-丙城"}));

    // One Chinese character is no station yet: the previous rows are refreshed instead.
    EXPECT_EQ(station("乙"), Outcome::Ignored);
    EXPECT_EQ(listed(), (std::vector<std::string>{"K1 甲城-丙城"}));
    EXPECT_EQ(messages().size(), 1u);
}

} // namespace
} // namespace mocheng::query::testing
