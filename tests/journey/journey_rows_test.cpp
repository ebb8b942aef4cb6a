// A journey's legs as rows: copied out of the query page that built them, which is gone
// when journeyRows returns, so each leg must carry its own fares.

#include "journey/journey_rows.h"

#include "base/prompter.h"
#include "fare/fare_text.h"
#include "journey_test_support.h"
#include "network_builder.h"
#include "query/display_columns.h"
#include "query/query_session.h"

#include <gtest/gtest.h>

namespace mocheng::journey::testing {
namespace {

using query::testing::g;
using query::testing::NetworkBuilder;
using query::testing::u;

// The fare columns of a row, UTF-8.
std::string faresOf(const query::ResultRow& r) {
    std::string out, scratch;
    for (int c = 9; c <= 14; ++c) out += (c > 9 ? " " : "") + u(query::cellText(r, c, scratch));
    return out;
}

TEST(JourneyRows, EachLegCarriesTheFaresItsStationQueryLists) {
    NetworkBuilder b;
    b.train("K1", {{"天津", "", "2200", 0, 0}, {"徐州", "0400", "0410", 1, 700}, {"南京", "0800", "", 1, 1000}});
    b.train("K2", {{"徐州", "", "0500", 0, 0}, {"上海", "0900", "", 0, 650}});
    data::TimetableDb db;
    b.load(db);
    const DayNetwork net(db, kTravelDate);
    PlanRequest request;
    request.from = {station(db, "天津")};
    request.to = {station(db, "上海")};
    const std::vector<Journey> journeys = planJourneys(net, request);
    ASSERT_EQ(journeys.size(), 1u);

    const JourneyRows rows = journeyRows(net, journeys.front());
    ASSERT_EQ(rows.legs.size(), 2u);
    // Each leg as the station query lists it on the day the leg leaves.
    const struct {
        const char *from, *to;
        std::chrono::year_month_day day;
    } legs[] = {{"天津", "徐州", kTravelDate},
                {"徐州", "上海", std::chrono::year_month_day{std::chrono::sys_days{kTravelDate} + std::chrono::days{1}}}};
    double total = 0;
    for (std::size_t i = 0; i < rows.legs.size(); ++i) {
        SCOPED_TRACE(legs[i].from);
        const query::ResultRow& leg = rows.legs[i];
        EXPECT_TRUE(leg.faresPriced());
        base::RecordingPrompter quiet;
        query::QuerySession s(db, quiet, legs[i].day);
        s.setInputText(query::Input::Departure, g(legs[i].from));
        s.setInputText(query::Input::Arrival, g(legs[i].to));
        ASSERT_EQ(s.runStationQuery(), query::Outcome::Ran);
        ASSERT_EQ(s.table().rowCount(), 1);
        const std::string listed = faresOf(s.rows().row(s.table().rowIndexOf(0)));
        EXPECT_NE(listed.substr(0, listed.find(' ')), "");
        EXPECT_EQ(faresOf(leg), listed);
        total += lowestFare(leg).value_or(0);
    }
    EXPECT_EQ(rows.fareTotal, total);
}

} // namespace
} // namespace mocheng::journey::testing
