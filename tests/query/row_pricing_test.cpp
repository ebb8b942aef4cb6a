// Rows are priced when a reader first asks: a search nobody reads prices nothing, a reader
// gets the fares of the date the row was built for whatever the page did since, and a copy
// carries its fares beyond the page that built it.

#include "data/record.h"
#include "data/records.h"
#include "fare/fare_text.h"
#include "network_builder.h"
#include "query/display_columns.h"
#include "query/query_session.h"
#include "tools/data_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace mocheng::query::testing {
namespace {

using std::chrono::year;
using std::chrono::year_month_day;

// K51 北京南 - 潍坊 costs 84 (hard seat) while its fare adjustment of 120 % runs (from
// 2027-01-20), 70 before it.
constexpr year_month_day kAdjusted{year{2027} / 1 / 25};
// Five days before the adjustment begins, as kAdjusted is five days after it: 70 here, and 120 %
// of 70 is 84 there.
constexpr year_month_day kPlain{year{2027} / 1 / 15};

// The data file is built once for a suite, as that is the slow part, and loaded anew for each
// test. KeptRows derives from this class but is a suite of its own, so it builds and removes the
// directory again.
class RowPricing : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time from deleting each other's
    // file.
    static std::filesystem::path dir() {
        return std::filesystem::temp_directory_path() / ("mocheng-row-pricing-" + std::to_string(::getpid()));
    }
    static void SetUpTestSuite() {
        std::filesystem::create_directories(dir());
        std::ostringstream out, err;
        const int status =
            tools::runDataTool({"build", MOCHENG_FIXTURE_DIR, (dir() / "kelu.dll").string()}, out, err);
        ASSERT_EQ(status, 0) << err.str();
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir()); }
    // loadFile gives a value that tests true on failure, hence the ASSERT_FALSE.
    void SetUp() override { ASSERT_FALSE(db.loadFile(dir() / "kelu.dll")); }

    // Several pages can stand side by side over the one database, which is how the tests compare
    // dates. The database and prompter belong to the fixture and so outlive pages held in a test's
    // locals.
    std::unique_ptr<QuerySession> page(year_month_day date) {
        return std::make_unique<QuerySession>(db, prompter, date);
    }
    // The six fare columns of every listed item, UTF-8, "硬座 软座 二等 一等 硬卧 软卧".
    static std::vector<std::string> fareColumns(const QuerySession& s) {
        // Reading these texts is what prices the rows, so a test must call this only when it wants
        // that to happen.
        std::vector<std::string> out;
        for (int i = 0; i < s.table().rowCount(); ++i) {
            std::string line;
            for (int c = 9; c <= 14; ++c) line += (c > 9 ? " " : "") + u(s.table().text(i, c));
            out.push_back(u(s.table().text(i, 0)) + " " + line);
        }
        return out;
    }

    data::TimetableDb db;
    base::RecordingPrompter prompter;
};

// An ASSERT in a helper ends the helper and not the test, so after a failed search the caller
// still runs on.
void stationQuery(QuerySession& s, const char* from, const char* to) {
    s.setInput(Input::Departure, from);
    s.setInput(Input::Arrival, to);
    ASSERT_EQ(s.runStationQuery(), Outcome::Ran);
}

// A search, then a change of the page's date that keeps its rows.
struct KeptRowsCase {
    const char* name;
    std::function<void(QuerySession&)> search;
    // Runs between the search and the first reading of a fare; that gap is what the cases are
    // about.
    std::function<void(QuerySession&)> changeDate;
};

// The page's date is changed by two different calls, changeTravelDate and setTravelDate, and
// neither may reprice rows already built.
const KeptRowsCase kKeptRows[] = {
    {"combinedQueryThenDatePicker",
     [](QuerySession& s) {
         s.setInput(Input::Departure, "北京南");
         s.setInput(Input::Arrival, "潍坊");
         s.setInput(Input::TrainNumber, "K51");
         ASSERT_EQ(s.runTrainWithStations(), Outcome::Ran);
     },
     [](QuerySession& s) { s.changeTravelDate(kPlain); }},
    {"transferLegsThenDatePicker",
     [](QuerySession& s) {
         s.setInput(Input::Departure, "北京南");
         s.setInput(Input::Arrival, "潍坊");
         ASSERT_EQ(s.runTransferQuery(), Outcome::Ran);
         // The legs need a station chosen from the transfer query before them, so these steps
         // cannot change places. The name is passed in the data's encoding, unlike the inputs
         // above.
         s.chooseTransferStation(g("济南西"));
         ASSERT_EQ(s.runTransferLegs(), Outcome::Ran);
     },
     [](QuerySession& s) { s.changeTravelDate(kPlain); }},
    {"stationQueryThenAJourneysNextLegDate", [](QuerySession& s) { stationQuery(s, "北京南", "潍坊"); },
     [](QuerySession& s) { s.setTravelDate(kPlain); }},
};

class KeptRows : public RowPricing, public ::testing::WithParamInterface<KeptRowsCase> {};

TEST_P(KeptRows, ShowTheFaresOfTheDateTheyWereBuiltFor) {
    const auto expected = page(kAdjusted);
    GetParam().search(*expected);
    const auto other = page(kPlain);
    GetParam().search(*other);
    // Guards the test's own value: if both dates gave equal fares, a row priced for the wrong date
    // would go unnoticed.
    ASSERT_NE(fareColumns(*expected), fareColumns(*other)) << "the two dates must price differently";

    // A third page is needed because the comparison above has already priced the rows of
    // `expected`. Here the first reading must come after the change of date.
    const auto s = page(kAdjusted);
    GetParam().search(*s);
    GetParam().changeDate(*s);
    EXPECT_EQ(fareColumns(*s), fareColumns(*expected));
}

INSTANTIATE_TEST_SUITE_P(Searches, KeptRows, ::testing::ValuesIn(kKeptRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowPricing, OnlyTheRowsReadArePriced) {
    const auto s = page(kAdjusted);
    // An empty arrival lists more than one train; with a single row, pricing one and pricing all
    // would look the same.
    stationQuery(*s, "北京南", "");
    const ResultSet& rows = s->rows();
    ASSERT_GE(rows.count(), 2);
    for (int i = 0; i < rows.count(); ++i) EXPECT_FALSE(rows.row(i).faresPriced()) << "row " << i;

    // The list's other columns, its sort and a filter refresh price nothing.
    for (int c = 0; c < kResultColumnCount; ++c)
        if (c < 9 || c > 14) s->table().text(0, c);
    // Turned on and off again, so the list is refreshed twice and ends with the filter it began
    // with.
    s->setFilter(Filter::Ordinary, true);
    s->setFilter(Filter::Ordinary, false);
    for (int i = 0; i < rows.count(); ++i) EXPECT_FALSE(rows.row(i).faresPriced()) << "row " << i;

    // The list is sorted and filtered apart from the result set, so its top item need not be row 0
    // of the set.
    const int first = s->table().rowIndexOf(0);
    EXPECT_FALSE(u(s->table().text(0, 9)).empty());
    for (int i = 0; i < rows.count(); ++i) EXPECT_EQ(rows.row(i).faresPriced(), i == first) << "row " << i;
}

TEST_F(RowPricing, ACopyCarriesItsFaresBeyondThePage) {
    ResultRow copied, assigned;
    std::vector<ResultRow> moved;
    std::string shown;
    {
        // The block ends the page's life before the copies are read, so a copy that still leaned
        // on the page would be reading what is gone.
        const auto s = page(kAdjusted);
        stationQuery(*s, "北京南", "潍坊");
        ASSERT_EQ(s->table().rowCount(), 1);
        const ResultRow& built = s->rows().row(s->table().rowIndexOf(0));
        // Must come before the copy, which prices its source; afterwards nothing would show that
        // the row began unpriced.
        ASSERT_FALSE(built.faresPriced());
        ResultRow first(built);
        EXPECT_TRUE(built.faresPriced()) << "the copy priced its source";
        // Covers assignment from a copy, assignment from the page's own row and a move. The move
        // comes last because it gives up `first`.
        copied = first;
        assigned = built;
        moved.push_back(std::move(first));
        shown = u(s->table().text(0, 9));
    }
    // The page and its engine are gone; the copies read their own sets.
    ASSERT_EQ(shown, "84");
    std::string scratch;
    for (const ResultRow* r : {&copied, &assigned, &moved.front()}) {
        EXPECT_TRUE(r->faresPriced());
        EXPECT_EQ(u(fare::fareText(r->fares(), fare::FareField::HardSeat, scratch)), shown);
    }
    EXPECT_EQ(ResultRow().fares(), fare::FareSet{}) << "a row never built has no fares";
}

TEST_F(RowPricing, FactsWithoutATrainRecordArePricedAtOnceAlike) {
    const auto listed = page(kAdjusted);
    stationQuery(*listed, "北京南", "潍坊");
    ASSERT_EQ(listed->table().rowCount(), 1);
    const ResultRow& lazy = listed->rows().row(listed->table().rowIndexOf(0));
    // Asking for the fares prices this row by the late route, which gives the value to compare
    // with. 840 is the amount behind the 84 shown for this pair.
    ASSERT_EQ(lazy.fares().hardSeat, fare::shownFare(840)) << "the adjusted fare";

    // The same two stops and train, the train's facts made from its parsed record alone.
    data::StopInfo from, to, stop;
    // Stops are matched by train and then by name, since other trains call at the same stations.
    for (int i = 0; i < db.recordCount(data::Table::Stops); ++i) {
        data::parseStop(db, db.readRecord(data::Table::Stops, i), stop);
        if (stop.trainIndex != lazy.trainIndex) continue;
        const std::string name = u(data::stationNameOf(db, stop.stationIndex));
        if (name == "北京南") from = stop;
        if (name == "潍坊") to = stop;
    }
    data::TrainInfo train;
    data::parseTrain(db, db.readRecord(data::Table::Trains, data::toNumber(lazy.trainIndex)), train);
    const TrainFacts facts = trainFactsOf(db, train);
    // States the condition the test depends on: facts made from a parsed record carry no train
    // index to come back to, so the row has to be priced while it is built.
    ASSERT_EQ(facts.trainIndex, -1);

    const auto s = page(kAdjusted);
    ASSERT_TRUE(s->buildRow(from, to, facts));
    const ResultRow& eager = s->rows().row(s->rows().lastRowIndex());
    EXPECT_TRUE(eager.faresPriced());
    // Compares the whole fare set, so every class of seat must agree between the two routes and
    // not just the hard seat.
    EXPECT_EQ(eager.fares(), lazy.fares());
}

} // namespace
} // namespace mocheng::query::testing
