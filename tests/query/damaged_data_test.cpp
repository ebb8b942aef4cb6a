// Damaged links in the data file must never crash a search, read outside a table or
// produce rows from records that are not there.

#include "data/record_layout.h"
#include "query/row_text.h"
#include "session_fixture.h"

#include <random>

namespace mocheng::query::testing {
namespace {

using data::Field;
using data::Table;

// Byte offset of a record in an image whose tables hold whole records.
std::size_t recordOffset(const std::string& image, Table table, int index) {
    std::size_t offset = data::kHeaderSize;
    for (int t = 0; t < static_cast<int>(table); ++t) {
        std::uint32_t length = 0;
        // The lengths are stored lowest byte first, so the bytes are taken from the highest down.
        for (int b = 3; b >= 0; --b) length = length << 8 | static_cast<unsigned char>(image[4 * t + b]);
        offset += length;
    }
    return offset + static_cast<std::size_t>(index) * data::recordSize(table);
}

// Overwrites as many bytes as value has, whatever the field's width, so value must be as long as
// the field. The image keeps its length and the offsets of other records stay right.
void patch(std::string& image, Table table, int index, Field f, std::string_view value) {
    image.replace(recordOffset(image, table, index) + f.offset, value.size(), value);
}

// Stations 北京 (0) and 上海 (1); stops 0, 1 at 北京 (K1, T3), 2, 3 at 上海.
NetworkBuilder twoTrains(std::optional<std::string> k1Terminal = {}, std::optional<std::string> k1Origin = {}) {
    TrainSpec k1;
    k1.numbers = "K1";
    k1.stops = {{"北京", "", "0800", 0, 0}, {"上海", "1800", "", 0, 1463}};
    // Only K1 gets the bad links. T3 keeps sound ones, so a search that skips K1 still has a train
    // to list.
    k1.terminalStop = k1Terminal;
    k1.originStop = k1Origin;
    NetworkBuilder b;
    b.add(k1);
    b.train("T3", {{"北京", "", "0900", 0, 0}, {"上海", "1900", "", 0, 1463}});
    return b;
}

class DamagedData : public SessionTest {
protected:
    // The session reads the store by reference, so it lives on across reloads.
    void loadImage(const std::string& image) {
        // Damaged links do not stop an image from loading; they come to light only when a search
        // follows them.
        ASSERT_FALSE(db.loadBytes(image));
        if (!session) session = std::make_unique<QuerySession>(db, prompter, kTravelDate);
    }
    // Every search kind; returns the trains listed by each.
    std::vector<std::vector<std::string>> allSearches() {
        std::vector<std::vector<std::string>> out;
        // The order fixes the meaning of the result: index 0 has both stations given, 1 only the
        // departure, 2 only the arrival.
        for (auto [from, to] : {std::pair{"北京", "上海"}, {"北京", ""}, {"", "上海"}}) {
            query(from, to);
            out.push_back(column(0));
        }
        return out;
    }
};

TEST_F(DamagedData, TrainWithoutAUsableEndStopIsSkippedByTheOneSidedWalks) {
    for (const char* bad : {"999999", "      ", "888888", "00x001", "000002"}) {
        SCOPED_TRACE(bad);
        std::string image = twoTrains(bad, bad).image();
        if (std::string_view(bad) == "000002") {
            // A link to a record that is there but empty.
            image[recordOffset(image, Table::Stops, 2)] = '\0';
        }
        loadImage(image);
        const auto lists = allSearches();
        // Stop 2 is K1's own call at 上海. With that record emptied the pair of stops is itself
        // incomplete, so the two-station list is checked only for the other values, where the end
        // links are not needed.
        if (std::string_view(bad) != "000002") {
            EXPECT_EQ(lists[0], (std::vector<std::string>{" K1", " T3"}));
        }
        EXPECT_EQ(lists[1], std::vector<std::string>{" T3"});
        EXPECT_EQ(lists[2], std::vector<std::string>{" T3"});
    }
}

TEST_F(DamagedData, EndLinksWithBlanksAroundTheirDigitsStillNameTheirStops) {
    for (const char* link : {" 00002", "00002 ", "  2   "}) {
        SCOPED_TRACE(link);
        loadImage(twoTrains(link, std::string(link) == "  2   " ? "  0   " : " 00000").image());
        EXPECT_EQ(allSearches(), (std::vector<std::vector<std::string>>(3, {" K1", " T3"})));
    }
}

TEST_F(DamagedData, EndStopsKeptFromAnEarlierImageNeverStandForTheReloadedOnes) {
    // K1's end links, good, damaged or naming T3's stops, one image after another: a
    // session that kept the trains' facts of the images before lists what a fresh one does.
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> links = {
        {{}, {}}, {"999999", "      "}, {{}, {}}, {"000003", "000001"}, {"000002", "000000"}, {"      ", {}}, {{}, {}}};
    std::vector<std::vector<std::vector<std::string>>> fresh;
    for (const auto& [terminal, origin] : links) {
        session.reset();
        loadImage(twoTrains(terminal, origin).image());
        fresh.push_back(allSearches());
    }
    session.reset();
    for (std::size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(i);
        loadImage(twoTrains(links[i].first, links[i].second).image());
        EXPECT_EQ(allSearches(), fresh[i]);
        EXPECT_EQ(allSearches(), fresh[i]); // and again from the facts kept by the first
    }
    // The damaged links drop K1 from the one-sided lists, so the images do differ.
    EXPECT_NE(fresh[0], fresh[1]);
}

TEST_F(DamagedData, ARowIsOfTheTrainItsDepartureStopNamesWhateverLinkLedThere) {
    // K1's origin link names T3's stop at 北京: from 上海 back to it the arrival walk reaches
    // that stop, and the row takes T3, as the stop says, for its number and its train facts.
    loadImage(twoTrains({}, "000001").image());
    query("", "上海");
    EXPECT_EQ(column(0), (std::vector<std::string>{" T3"}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"新空特快"}));
    EXPECT_EQ(column(17), (std::vector<std::string>{"T3"}));
}

TEST_F(DamagedData, StopOfAMissingTrainGivesNoRowWhereverItIsReached) {
    std::string image = twoTrains().image();
    patch(image, Table::Stops, 0, data::StopsLayout::trainIndex, "54321");
    loadImage(image);
    const auto lists = allSearches();
    EXPECT_EQ(lists[0], std::vector<std::string>{" T3"});
    EXPECT_EQ(lists[1], std::vector<std::string>{" T3"});
    // K1's arrival at 上海 leads back to its origin stop, which names no train.
    EXPECT_EQ(lists[2], std::vector<std::string>{" T3"});
    // The stored rows are counted as well as the listed ones, so a row that was built and then
    // merely hidden would be noticed.
    EXPECT_EQ(s().rows().count(), 1);
}

TEST_F(DamagedData, StopsPairByTheirTrainIndexTextWhateverItHolds) {
    // K1's departure (stop 0) and arrival (stop 2) with damaged train index fields: they
    // pair when the texts are equal but for the case of letters, whatever number they
    // read as; the row is then K1's (the number both read as).
    struct Case {
        const char *departure, *arrival;
        bool paired;
    };
    for (const Case c : {Case{"0000a", "0000A", true}, Case{"+0000", "+0000", true}, Case{"00x0 ", "00X0 ", true},
                         Case{"00000", "0000 ", false}, Case{" 0000", "00000", false}, Case{"0000a", "0000b", false},
                         // Only ASCII letters fold: not the characters next to them, nor bytes above 0x7F.
                         Case{"Z000@", "z000@", true}, Case{"0000@", "0000`", false}, Case{"0000[", "0000{", false},
                         Case{"0000\xC1", "0000\xE1", false}, Case{"000\xC1\xA1", "000\xC1\xA1", true},
                         // High bytes without the 0x40 bit, as digits are read: unfolded.
                         Case{"00\xA1\xB0\x81", "00\xA1\xB0\x81", true}, Case{"0000\xA1", "0000\x81", false}}) {
        SCOPED_TRACE(std::string(c.departure) + "/" + c.arrival);
        std::string image = twoTrains().image();
        patch(image, Table::Stops, 0, data::StopsLayout::trainIndex, c.departure);
        patch(image, Table::Stops, 2, data::StopsLayout::trainIndex, c.arrival);
        loadImage(image);
        query("北京", "上海");
        EXPECT_EQ(column(0), c.paired ? (std::vector<std::string>{" K1", " T3"}) : std::vector<std::string>{" T3"});
    }
}

TEST_F(DamagedData, CutTrainIndexNeverPairsWithTheWholeFieldItReadsAs) {
    // K1's departure record ends inside its train index: "00" reads as train 0 as "00000"
    // does, and its missing stop number would come first, but the texts differ.
    std::string image = twoTrains().image();
    image[recordOffset(image, Table::Stops, 0) + data::StopsLayout::trainIndex.offset + 2] = '\0';
    loadImage(image);
    query("北京", "上海");
    EXPECT_EQ(column(0), std::vector<std::string>{" T3"});
    EXPECT_EQ(s().rows().count(), 1);
}

TEST_F(DamagedData, EmptyStopRecordIsSkipped) {
    std::string image = twoTrains().image();
    // A zero in the first byte makes the record count as empty. Stop 0 is K1's departure from 北京,
    // so K1 drops out of all three searches.
    image[recordOffset(image, Table::Stops, 0)] = '\0';
    loadImage(image);
    const auto lists = allSearches();
    EXPECT_EQ(lists[0], std::vector<std::string>{" T3"});
    EXPECT_EQ(lists[1], std::vector<std::string>{" T3"});
    EXPECT_EQ(lists[2], std::vector<std::string>{" T3"});
}

TEST_F(DamagedData, StationRangeBeyondTheStopsTableIsCutToIt) {
    std::string image = twoTrains().image();
    // The first index lies below the table and the last one beyond it, so both ends have to be
    // cut.
    patch(image, Table::Stations, 0, data::StationsLayout::firstStop, "-00005");
    patch(image, Table::Stations, 0, data::StationsLayout::lastStop, "999998");
    loadImage(image);
    const auto lists = allSearches();
    // The range now takes in 上海's stops too; they only pair with later stops.
    EXPECT_EQ(lists[0], (std::vector<std::string>{" K1", " T3"}));
    EXPECT_EQ(lists[1], (std::vector<std::string>{" K1", " T3"}));
}

TEST_F(DamagedData, MissingKilometreRecordAndStationNamesLeaveEmptyValues) {
    std::string image = twoTrains().image();
    patch(image, Table::Stops, 2, data::StopsLayout::tariffKmIndex, "00007");
    patch(image, Table::Trains, 0, data::TrainsLayout::originStation, "7777");
    loadImage(image);
    query("北京", "上海");
    ASSERT_EQ(s().table().rowCount(), 2);
    EXPECT_EQ(rowOf(0).tariffKm, (std::array<int, 7>{}));
    EXPECT_EQ(u(rowString(rowOf(0), RowField::Route)), "-上海");
    EXPECT_EQ(u(rowOf(0).fromStation), "北京"); // its own station's name, not the train's origin's
    EXPECT_EQ(rowOf(0).distance, 1463);
}

TEST_F(DamagedData, NoDataAtAllFailsBothLookupsWithTheirMessages) {
    // No image is loaded here, so loadImage, which normally makes the session, is not used.
    session = std::make_unique<QuerySession>(db, prompter, kTravelDate);
    // The missing departure ends the lookup, so this query gives one message although 上海 is
    // unknown too. The arrival's message needs the second query, with no departure.
    EXPECT_EQ(query("北京", "上海"), Outcome::Refused);
    EXPECT_EQ(query("", "上海"), Outcome::Refused);
    EXPECT_EQ(messages(), (std::vector<std::string>{"无此发站！", "无此到站！"}));
}

TEST_F(DamagedData, RandomlyDamagedRecordsNeverBreakASearch) {
    NetworkBuilder b;
    TrainSpec k1;
    k1.numbers = "K1/K2";
    // The train crosses midnight, changes its number, has kilometre records and day rules, so that
    // damage can hit many kinds of links.
    k1.stops = {{"北京", "", "0800", 0, 0, "K1", std::array<int, 7>{}},
                {"天津", "0930", "0935", 0, 137, "K1"},
                {"上海", "0305", "", 1, 1463, "K2", std::array<int, 7>{1000, 463, 0, 0, 0, 0, 0}}};
    k1.rules = {{"20260601", "20260630", 'P', "1", 1, "天津", "0940", "0945"}, {"20260610", "20260620", '0'}};
    b.add(k1);
    b.train("T2", {{"上海", "", "1900", 0, 0}, {"天津", "0500", "0505", 1, 1326}, {"北京", "0700", "", 1, 1463}});
    const std::string clean = b.image();
    // Damage starts behind the header: the table lengths stay whole and only the records' contents
    // are hit.
    const std::size_t records = data::kHeaderSize;
    // A fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::mt19937 random(2026);
    for (int round = 0; round < 200; ++round) {
        // Each round starts from the sound image, so damage does not pile up over the rounds.
        std::string image = clean;
        for (int i = 0; i < 12; ++i) {
            const std::size_t at = records + random() % (image.size() - records);
            const char choices[] = {'\0', ' ', '9', '0', '-', 'A', '\xA1', static_cast<char>(random())};
            image[at] = choices[random() % sizeof choices];
        }
        loadImage(image);
        for (auto [from, to] : {std::pair{"北京", "上海"}, {"北京", ""}, {"", "北京"}, {"天津", "上海"}}) {
            query(from, to);
            for (int item = 0; item < s().table().rowCount(); ++item) {
                const int row = s().table().rowIndexOf(item);
                // A listed item must lead to a row that is really stored; an index outside this
                // range would mean the list and the rows have come apart.
                ASSERT_GE(row, 0);
                ASSERT_LE(row, s().rows().lastRowIndex());
            }
        }
        s().presetFilter(Filter::RemoveDuplicates, false);
        // The session outlives the reload, so from the second round on the searches run with these
        // two filter settings.
        s().setFilter(Filter::ExactNames, true);
    }
}

} // namespace
} // namespace mocheng::query::testing
