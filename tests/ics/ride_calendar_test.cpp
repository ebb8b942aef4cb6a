// Calendar entries of result rows, read back with libical: the local times of the ride
// across midnight and day numbers, their meaning in UTC through the file's own VTIMEZONE,
// and the texts of the event.
#include "ics/ride_calendar.h"
#include "ics/ride_times.h"
#include "text/gb2312.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <map>
#include <memory>

namespace {

using namespace std::chrono;
using mocheng::ics::LocalTime;
using mocheng::query::ResultRow;
using mocheng::text::gb;

constexpr std::time_t kStamp = 1797552000; // 2026-12-18 00:00 UTC

// "HH:MM" as a row holds it: the characters before the ":" and after it.
mocheng::query::RowTime timeOf(std::string_view text) {
    // The split is at the first colon and checks nothing itself: "7:00" gives a one-character
    // hour, and a text without a colon becomes the hours part with empty minutes. Malformed clock
    // times therefore reach the row as written, which the test of rows without clock times relies
    // on.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return mocheng::query::RowTime::of(text, {});
    return mocheng::query::RowTime::of(text.substr(0, colon), text.substr(colon + 1));
}

// A station name in GB2312 that lives as long as the test: rows hold their names as views.
std::string_view gbName(const char* utf8) {
    // A map keeps its strings at fixed addresses while other names are added, and a name already
    // present is not assigned again, so views returned earlier stay valid. Being local to the
    // function, the map is built on first use, which matters because the case table below calls
    // this while globals are still being initialised.
    static std::map<std::string, std::string> names;
    const auto [at, added] = names.try_emplace(utf8);
    if (added) at->second = gb(utf8);
    return at->second;
}

// Builds a row between fixed stations; a test that needs another station or number overwrites the
// field afterwards. The day numbers are texts and may be empty.
ResultRow row(const char* number, const char* depart, const char* arrive, const char* fromDay, const char* toDay,
              const char* duration) {
    ResultRow r;
    r.shownNumber = number;
    r.fullTrainNumber = number;
    r.fromStation = gbName("北京南");
    r.toStation = gbName("上海虹桥");
    r.departTime = timeOf(depart);
    r.arriveTime = timeOf(arrive);
    r.fromDay = fromDay;
    r.toDay = toDay;
    // The duration borrows the clock-time type merely as a pair of numbers, so its hours may pass
    // 23: "36:22" stands for 36 * 60 + 22 = 2182 minutes.
    const mocheng::query::RowTime d = timeOf(duration);
    r.durationMinutes = d.hoursValue() * 60 + d.minutesValue();
    // Second and first class only: "－" elsewhere, the sleeper columns too.
    mocheng::fare::FareSet f;
    f.hardSeat = mocheng::fare::noFare();
    f.softSeat = mocheng::fare::noFare();
    // Amounts are in tenths of a yuan: 6590 reads as 659 and 10545 as 1054.5 in the description
    // checked further down.
    f.secondClass = mocheng::fare::shownFare(6590);
    f.firstClass = mocheng::fare::shownFare(10545);
    r.setFares(f);
    return r;
}

// One ride with the local start and end expected for it, shared by the time test and the calendar
// test. Minutes count from midnight of the day beside them, so they stay below 1440 and a later
// day shows in endDay alone.
struct RideCase {
    const char* name;
    ResultRow row;
    sys_days travel;
    sys_days startDay;
    int startMinutes;
    sys_days endDay;
    int endMinutes;
};

// Must stay above the case table: globals of one source file are initialised in the order they are
// defined, and the table copies this date.
const sys_days kDec20 = year{2026} / 12 / 20;

// In each case departure plus duration gives the expected end, a check worth repeating for a new
// case. T109 leaves at 20:05 and rides 16:07, which makes 36:12, or 12:12 on the next day. K2
// leaves at 20:00 and rides 3:58, so it arrives at 23:58 on the same day although its day numbers
// differ by one.
const RideCase kRides[] = {
    {"SameDay", row("G1", "07:00", "11:39", "1", "1", "04:39"), kDec20, kDec20, 7 * 60, kDec20, 11 * 60 + 39},
    {"OverNight", row("T109", "20:05", "12:12", "1", "2", "16:07"), kDec20, kDec20, 20 * 60 + 5, kDec20 + days{1},
     12 * 60 + 12},
    // Boarded where the train already is on its second day; it arrives on its third.
    {"BoardedOnDayTwo", row("1461", "02:10", "14:32", "2", "3", "36:22"), kDec20, kDec20, 2 * 60 + 10, kDec20 + days{1},
     14 * 60 + 32},
    {"TwoNightsOut", row("K1", "11:46", "08:00", "1", "3", "44:14"), kDec20, kDec20, 11 * 60 + 46, kDec20 + days{2},
     8 * 60},
    // The arrival stop is reached at 23:58 and left after midnight: its day number is the
    // next day's, the arrival is not.
    {"ArrivalStopSpansMidnight", row("K2", "20:00", "23:58", "1", "2", "03:58"), kDec20, kDec20, 20 * 60, kDec20,
     23 * 60 + 58},
    {"IntoTheNewYear", row("Z5", "22:00", "06:30", "1", "2", "08:30"), year{2026} / 12 / 31, year{2026} / 12 / 31,
     22 * 60, year{2027} / 1 / 1, 6 * 60 + 30},
    // Day numbers that stay while the clock goes back still end on the next day.
    {"DayNumbersMissing", row("K3", "23:00", "01:00", "", "", "02:00"), kDec20, kDec20, 23 * 60, kDec20 + days{1}, 60},
};

class RideTimesTest : public ::testing::TestWithParam<RideCase> {};

TEST_P(RideTimesTest, StartsOnTheTravelDateAndEndsByTheDayNumbers) {
    const RideCase& c = GetParam();
    const auto t = mocheng::ics::rideTimes(c.row, c.travel);
    ASSERT_TRUE(t);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(t->start, (LocalTime{c.startDay, c.startMinutes}));
    EXPECT_EQ(t->end, (LocalTime{c.endDay, c.endMinutes}));
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Rides, RideTimesTest, ::testing::ValuesIn(kRides),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RideTimes, RowsWithoutClockTimesHaveNone) {
    // The arrival stays valid here, so the departure alone decides: empty, a one-digit hour, an
    // hour past 23, a minute past 59, and letters.
    for (const char* depart : {"", "7:00", "24:00", "07:60", "ab:cd"}) {
        EXPECT_FALSE(mocheng::ics::rideTimes(row("G1", depart, "11:39", "1", "1", "04:39"), kDec20)) << depart;
    }
    // A missing arrival must fail as well, and the calendar then reports it through the error text
    // and leaves the file text empty.
    const auto entry = mocheng::ics::rideCalendar(row("G1", "07:00", "", "1", "1", ""), kDec20, "20261218", kStamp);
    EXPECT_TRUE(entry.text.empty());
    EXPECT_FALSE(entry.error.empty());
}

// ---- Reading the file back -------------------------------------------------------------

struct Free {
    // One deleter serves both libical types by overload. The 1 passed for a time zone asks libical
    // to free the structure itself along with its contents.
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
    void operator()(icaltimezone* z) const { icaltimezone_free(z, 1); }
};

// Owns the parsed calendar and a time zone made from it. The event pointer is borrowed from the
// calendar and is valid only as long as this object lives. After a failed parse all three are
// null, so tests assert on them before going deeper.
struct ReadBack {
    std::unique_ptr<icalcomponent, Free> calendar;
    icalcomponent* event = nullptr;
    std::unique_ptr<icaltimezone, Free> zone; // built from the file's VTIMEZONE alone

    explicit ReadBack(const std::string& text) : calendar(icalparser_parse_string(text.c_str())) {
        if (!calendar) return;
        event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
        icalcomponent* vtz = icalcomponent_get_first_component(calendar.get(), ICAL_VTIMEZONE_COMPONENT);
        if (!vtz) return;
        zone.reset(icaltimezone_new());
        // The zone takes ownership of the component it is given, while the original still belongs
        // to the calendar; without the clone it would be freed twice.
        icaltimezone_set_component(zone.get(), icalcomponent_new_clone(vtz));
    }

    icalproperty* property(icalproperty_kind kind) const { return icalcomponent_get_first_property(event, kind); }
    std::string text(icalproperty_kind kind) const {
        icalproperty* p = property(kind);
        return p ? icalproperty_get_value_as_string(p) : "";
    }
    // Empty when the property or its TZID parameter is absent, so a time written in UTC or without
    // a zone fails the comparison with "Asia/Shanghai".
    std::string tzid(icalproperty_kind kind) const {
        icalproperty* p = property(kind);
        icalparameter* tz = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
        return tz ? icalparameter_get_tzid(tz) : "";
    }
    icaltimetype time(icalproperty_kind kind) const {
        return icalproperty_get_datetime_with_component(property(kind), event);
    }
};

LocalTime localOf(const icaltimetype& t) { return {sys_days(year{t.year} / t.month / t.day), t.hour * 60 + t.minute}; }

// The instant of a Shanghai local time: eight hours ahead of UTC.
std::time_t shanghaiInstant(sys_days day, int minutes) {
    // The expected instant comes from plain arithmetic, independent of the file's zone: 07:00 on
    // 20 December is 23:00 UTC on the 19th. The duration type is spelled with its namespace
    // because the parameter of the same name hides it.
    return static_cast<std::time_t>(
        (sys_seconds(day) + std::chrono::minutes{minutes} - hours{8}).time_since_epoch().count());
}

class RideCalendarTest : public ::testing::TestWithParam<RideCase> {};

TEST_P(RideCalendarTest, OneEventInShanghaiTimeReadsBackWithLibical) {
    const RideCase& c = GetParam();
    const auto entry = mocheng::ics::rideCalendar(c.row, c.travel, "20261218", kStamp);
    ASSERT_TRUE(entry.error.empty()) << entry.error;
    const ReadBack file(entry.text);
    ASSERT_TRUE(file.calendar);
    ASSERT_NE(file.event, nullptr);
    EXPECT_EQ(icalcomponent_count_components(file.calendar.get(), ICAL_VEVENT_COMPONENT), 1);
    ASSERT_TRUE(file.zone);
    EXPECT_STREQ(icaltimezone_get_tzid(file.zone.get()), "Asia/Shanghai");

    // Start and end go through the same checks, and the trace names the property that failed.
    for (auto [kind, day, minutes] : {std::tuple{ICAL_DTSTART_PROPERTY, c.startDay, c.startMinutes},
                                      std::tuple{ICAL_DTEND_PROPERTY, c.endDay, c.endMinutes}}) {
        SCOPED_TRACE(icalproperty_kind_to_string(kind));
        EXPECT_EQ(file.tzid(kind), "Asia/Shanghai");
        const icaltimetype t = file.time(kind);
        EXPECT_FALSE(icaltime_is_utc(t));
        EXPECT_EQ(localOf(t), (LocalTime{day, minutes}));
        // Equal local times would not reveal a wrong offset in the VTIMEZONE; converting through
        // that zone and comparing instants does.
        EXPECT_EQ(icaltime_as_timet_with_zone(t, file.zone.get()), shanghaiInstant(day, minutes));
    }
}

INSTANTIATE_TEST_SUITE_P(Rides, RideCalendarTest, ::testing::ValuesIn(kRides),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RideCalendar, SummaryLocationAndDescriptionAreUtf8Texts) {
    ResultRow r = row("G1", "07:00", "11:39", "1", "1", "04:39");
    r.toStation = gbName("上海虹桥　"); // a name with the full-width blank of the data
    const auto entry = mocheng::ics::rideCalendar(r, kDec20, "20261218", kStamp);
    const ReadBack file(entry.text);
    ASSERT_NE(file.event, nullptr);
    // The full-width blank after the station name must be gone from the summary.
    EXPECT_STREQ(icalcomponent_get_summary(file.event), "G1 北京南→上海虹桥");
    EXPECT_STREQ(icalcomponent_get_location(file.event), "北京南");
    // Only the classes the train carries, then the data version.
    EXPECT_STREQ(icalcomponent_get_description(file.event), "二等：659元\n一等：1054.5元\n数据版本：20261218");
    EXPECT_FALSE(file.text(ICAL_UID_PROPERTY).empty());
    const icaltimetype stamp = icalcomponent_get_dtstamp(file.event);
    EXPECT_TRUE(icaltime_is_utc(stamp));
    // The stamp is the value handed in, not the clock of the machine, so the result is repeatable.
    EXPECT_EQ(icaltime_as_timet(stamp), kStamp);
}

TEST(RideCalendar, SleepersListEveryBerthAndARideKeepsItsUid) {
    ResultRow r = row("T109", "20:05", "12:12", "1", "2", "16:07");
    using mocheng::fare::shownFare;
    // The row starts with second and first class fares, so these are cleared below; otherwise the
    // description would list them too. The soft seat stays without a fare and gets no line.
    mocheng::fare::FareSet f = r.fares();
    f.hardSeat = shownFare(1185);
    f.secondClass = mocheng::fare::noFare();
    f.firstClass = mocheng::fare::noFare();
    f.hardSleeper = true;
    f.hardBerths = {shownFare(2065), shownFare(2135), shownFare(2205)};
    f.softSleeper = true;
    f.softBerths = {shownFare(3205), shownFare(3345)};
    r.setFares(f);
    EXPECT_EQ(mocheng::ics::rideDescription(r, "20261218"),
              "硬座：118.5元\n硬卧上/中/下：206.5/213.5/220.5元\n软卧上/下：320.5/334.5元\n数据版本：20261218");

    auto uid = [&](const ResultRow& ride, sys_days day) {
        // The parsed file is a temporary, but the text is returned as a string of its own and
        // outlives it.
        return ReadBack(mocheng::ics::rideCalendar(ride, day, "20261218", kStamp).text).text(ICAL_UID_PROPERTY);
    };
    // Calendar programs recognise an entry by its UID, so the same ride must give the same one,
    // while another date or another arrival station must give a different one.
    EXPECT_EQ(uid(r, kDec20), uid(r, kDec20));
    EXPECT_NE(uid(r, kDec20), uid(r, kDec20 + days{1}));
    ResultRow shorter = r;
    shorter.toStation = gbName("南京");
    EXPECT_NE(uid(r, kDec20), uid(shorter, kDec20));
}

TEST(RideCalendar, FileNameIsTheTrainNumber) {
    ResultRow r = row(" G1", "07:00", "11:39", "1", "1", "04:39");
    EXPECT_EQ(mocheng::ics::rideFileName(r), "G1.ics");
    // A slash separates directories in a path, so it becomes an underscore; the blank before "G1"
    // above is dropped.
    r.shownNumber = "K1/K2";
    EXPECT_EQ(mocheng::ics::rideFileName(r), "K1_K2.ics");
}

} // namespace
