// 中转: the candidate stations with their counts and city groups, and both legs.
#include "data/station_lookup.h"
#include "query/display_columns.h"
#include "query/transfer_search.h"
#include "search_network.h"

namespace mocheng::query::testing {
namespace {

// From 甲城 to 戊城. 中城 is reached by K1, K3, K5 and left by K7, K9; 偏城 is only
// reached. 杭州东 is reached and 杭州南 left: a transfer at the city 杭州.
NetworkBuilder network() {
    // Each stop gives its arrival, its departure and, last, the kilometres from that train's own
    // start, so the length of a leg is a difference: K9 covers 320 - 80 = 240 km from 中城 to 戊城.
    NetworkBuilder b;
    b.train("K1", {{"甲城", "", "0800", 0, 0}, {"中城", "0900", "0905", 0, 100}, {"偏城", "1000", "", 0, 160}});
    b.train("K3", {{"甲城", "", "0600", 0, 0}, {"中城", "0730", "", 0, 110}});
    // Arrives at 11:00, after both departures from 中城, yet it is still counted and listed: a
    // candidate does not need a workable connection for every train.
    b.train("K5", {{"甲城", "", "1000", 0, 0}, {"中城", "1100", "", 0, 105}});
    b.train("K7", {{"中城", "", "0930", 0, 0}, {"戊城", "1200", "", 0, 250}});
    b.train("K9", {{"乙城", "", "0600", 0, 0}, {"中城", "0740", "0745", 0, 80}, {"戊城", "1000", "", 0, 320}});
    b.train("K11", {{"甲城", "", "0700", 0, 0}, {"杭州东", "1000", "", 0, 300}});
    b.train("K13", {{"杭州南", "", "1100", 0, 0}, {"戊城", "1230", "", 0, 80}});
    // No train calls at plain 杭州. The station must exist so that 杭州东 and 杭州南 can be offered
    // together under its name.
    b.addStation("杭州");
    return b;
}

// A transfer query takes two steps on one session: search() leaves an offer of candidate stations,
// then legsVia() picks one by name and lists the trains of both legs. Call legsVia() only after a
// search() that returned Ran.
class TransferSearch : public SearchTest {
protected:
    void SetUp() override { loadNetwork(network()); }
    Outcome search(std::string_view from, std::string_view to) {
        s().setInputText(query::Input::Departure, g(from));
        s().setInputText(query::Input::Arrival, g(to));
        return s().runTransferQuery();
    }
    Outcome legsVia(std::string_view station) {
        s().chooseTransferStation(g(station));
        return s().runTransferLegs();
    }
    // "station arriving departing kmFrom kmTo" of each offered candidate.
    std::vector<std::string> offered() const {
        // Keeps the order of the offer, so comparing the result also checks how the candidates are
        // ordered.
        std::vector<std::string> out;
        for (const TransferCandidate& c : session->transferOffer().transferCandidates)
            out.push_back(u(data::stationNameOf(db, c.candidateStation)) + " " + std::to_string(c.arrivingTrains) +
                          " " + std::to_string(c.departingTrains) + " " + std::to_string(c.kmFromDeparture) + " " +
                          std::to_string(c.kmToArrival));
        return out;
    }
};

TEST_F(TransferSearch, CountsBothSidesAndOffersACityUnderItsPlainName) {
    // The distances expected for 中城 are those of K1 (100) and K7 (250), the first trains added on
    // each side, and not the shortest: K9 would give 240.
    ASSERT_EQ(search("甲城", "戊城"), Outcome::Ran);
    // 偏城 is only reached; 杭州东 and 杭州南 each serve one side, so only 杭州 is offered.
    EXPECT_EQ(offered(), (std::vector<std::string>{"中城 3 2 100 250", "杭州 1 1 300 80"}));
    EXPECT_EQ(s().transferOffer().transferCandidateCount, 2);
    EXPECT_EQ(u(s().transferOffer().transferFrom), "甲城");
    EXPECT_EQ(u(s().transferOffer().transferTo), "戊城");
    EXPECT_EQ(s().mode(), query::QueryMode::TransferFirstLeg);
    EXPECT_TRUE(messages().empty());
}

TEST_F(TransferSearch, TheDialogListShowsTheSumsOfBothDistances) {
    ASSERT_EQ(search("甲城", "戊城"), Outcome::Ran);
    ResultTable t;
    // The sums are 100 + 250 = 350 for 中城 and 300 + 80 = 380 for 杭州, so 中城 is still on top after
    // the sort below.
    fillTransferTable(db, s().transferOffer(), t);
    ASSERT_EQ(t.rowCount(), 2);
    std::vector<std::string> first;
    for (int c = 0; c < t.columnCount(); ++c) first.push_back(u(t.text(0, c)));
    EXPECT_EQ(first, (std::vector<std::string>{"  中城", "350", "100", "250", "3", "2"}));
    EXPECT_EQ(u(t.columns()[1].name), "总里程");
    EXPECT_TRUE(t.clickHeader(1)); // 总里程 sorts as numbers
    EXPECT_EQ(u(t.text(0, 0)), "  中城");
}

TEST_F(TransferSearch, BothLegsInterleaveByTheirTimeAtTheTransferStation) {
    ASSERT_EQ(search("甲城", "戊城"), Outcome::Ran);
    ASSERT_EQ(legsVia("中城"), Outcome::Ran);
    // First leg by arrival at 中城, second leg (blue) by departure from it.
    EXPECT_EQ(listed(), (std::vector<std::string>{"K3 甲城-中城", "K9 中城-戊城", "K1 甲城-中城", "K7 中城-戊城",
                                                  "K5 甲城-中城"}));
    // K9 stands at 中城 from 07:40 to 07:45 and is placed by the later time, because it belongs to
    // the second leg.
    EXPECT_EQ(column(kSortKeyColumn), (std::vector<std::string>{"07:30", "07:45", "09:00", "09:30", "11:00"}));
    // The first leg's trains start at 甲城: red.
    const std::vector<Colour> colours = {kRed, kBlue, kRed, kBlue, kRed};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s().table().textColour(i, 0), colours[i]) << i;
    EXPECT_EQ(s().mode(), query::QueryMode::TransferSecondLeg);
    // The inputs must still name the ends of the whole journey, although each listed train serves
    // just one leg of it.
    EXPECT_EQ(u(s().input(query::Input::Departure)), "甲城");
    EXPECT_EQ(u(s().input(query::Input::Arrival)), "戊城");
    EXPECT_EQ(s().resultCount(), "5");
}

TEST_F(TransferSearch, ACancelledDialogOrAStationThatDoesNotExistListsNothing) {
    ASSERT_EQ(search("甲城", "戊城"), Outcome::Ran);
    // The empty name stands for a dialog closed without a choice.
    EXPECT_EQ(legsVia(""), Outcome::Ignored);
    EXPECT_EQ(s().table().rowCount(), 0);
    // A run that ends early must leave redrawing on, or the table would stop updating on screen.
    EXPECT_TRUE(s().table().redrawEnabled());

    ASSERT_EQ(search("甲城", "戊城"), Outcome::Ran);
    EXPECT_EQ(legsVia("己城"), Outcome::Refused);
    // One message is expected for both halves of the test together, so the cancelled choice has to
    // stay silent.
    EXPECT_EQ(messages(), std::vector<std::string>{"无此到站！"});
    EXPECT_EQ(s().table().rowCount(), 0);
    EXPECT_TRUE(s().table().redrawEnabled());
}

TEST_F(TransferSearch, RefusedInputs) {
    const struct {
        const char *from, *to, *message;
    } cases[] = {
        {"", "戊城", "发站或到站信息为空，请输入要查询的发站或到站"},
        {"甲城", "", "发站或到站信息为空，请输入要查询的发站或到站"},
        {"己城", "戊城", "无此发站！"},
        {"甲城", "己城", "无此到站！"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the comparison below sees this case's message alone.
        prompter.messages.clear();
        EXPECT_EQ(search(c.from, c.to), Outcome::Refused) << c.from << "-" << c.to;
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(s().table().redrawEnabled());
    }
}

// 上海 with 上海虹桥 and 上海南翔 sorting among its directional stations.
class CityGroups : public SearchTest {
protected:
    void SetUp() override {
        NetworkBuilder b;
        for (const char* name :
             {"上海", "上海北", "上海东", "上海虹桥", "上海南", "上海南翔", "上海西", "南京", "北京南"})
            b.addStation(name);
        loadNetwork(b);
    }
    // Dereferences the lookup result unchecked, so pass only names that SetUp() has added.
    int index(std::string_view name) { return data::findStationByName(db, g(name))->stationIndex; }
    std::vector<std::string> siblings(std::string_view name) {
        std::vector<std::string> out;
        for (int i : siblingStationsOf(db, g(name))) out.push_back(u(data::stationNameOf(db, i)));
        return out;
    }
};

TEST_F(CityGroups, SiblingsAreTheNameWithOneDirectionWhereverOtherNamesSortBetween) {
    // 上海虹桥 comes between 东 and 南, and 上海南翔 between 南 and 西. A scan that stopped at the first name
    // that does not fit would lose the stations after it.
    EXPECT_EQ(siblings("上海"), (std::vector<std::string>{"上海北", "上海东", "上海南", "上海西"}));
    // A directional station heads no group of its own, even though 上海南翔 begins with its name.
    EXPECT_TRUE(siblings("上海南").empty());
    EXPECT_TRUE(siblings("南京").empty());
    EXPECT_TRUE(siblings("广州").empty()); // not a station
}

TEST_F(CityGroups, BaseStationOfADirectionalName) {
    EXPECT_EQ(baseStationOf(db, g("上海南")), index("上海"));
    EXPECT_EQ(baseStationOf(db, g("上海西")), index("上海"));
    // None of these has a base: 虹桥 and 翔 are not directions, 南京 only starts with one, 北京南 has no
    // 北京 in this network, and 南 leaves no name once its direction is removed.
    for (const char* name : {"上海虹桥", "上海南翔", "南京", "北京南", "南", ""})
        EXPECT_EQ(baseStationOf(db, g(name)), std::nullopt) << name;
}

} // namespace
} // namespace mocheng::query::testing
