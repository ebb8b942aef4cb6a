/*
 * Turns one result row into the text of a calendar with a single event, and writes such a text to
 * a file. rideCalendar first gets the local start and end from rideTimes and gives up with an
 * error text if there are none. Otherwise it builds a libical tree of calendar, time zone and
 * event, and returns it serialised. The event's times name the zone by its TZID, so the zone and
 * both times must use the same kZoneId. Errors are returned as texts, and writeCalendarFile
 * returns an empty one on success.
 */
#include "ics/ride_calendar.h"

#include "data/record.h"
#include "fare/fare_text.h"
#include "ics/ride_times.h"
#include "text/gb2312.h"

#include <libical/ical.h>
#include <xxhash.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace mocheng::ics {
namespace {

// Freeing a component also frees the properties and components attached to it, so only the root is
// held in a Component; attached parts must not be freed on their own.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// A station name for people: UTF-8, without the full-width blank some names end in.
std::string shownName(std::string_view gb) {
    std::string s = text::toUtf8(gb);
    // The blank takes three bytes in UTF-8, so the name is converted first and whole characters
    // are then cut off, as many as stand at the end.
    constexpr std::string_view blank = "\u3000";
    while (s.size() >= blank.size() && s.compare(s.size() - blank.size(), blank.size(), blank) == 0)
        s.resize(s.size() - blank.size());
    return s;
}

// A floating local time; the TZID parameter names the zone.
icaltimetype localTime(const LocalTime& t) {
    const std::chrono::year_month_day ymd{t.day};
    // The zone of the value stays unset, so libical writes no UTC mark, and the seconds stay 0.
    // Minutes count from midnight: 455 becomes 07:35.
    icaltimetype v = icaltime_null_time();
    v.year = static_cast<int>(ymd.year());
    v.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    v.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    v.hour = t.minutes / 60;
    v.minute = t.minutes % 60;
    v.is_date = 0;
    return v;
}

// Returns the property it was given, so that it can wrap the constructor call. libical copies the
// zone text, so the temporary string may end with the statement.
icalproperty* zoned(icalproperty* p) {
    icalproperty_add_parameter(p, icalparameter_new_tzid(std::string(kZoneId).c_str()));
    return p;
}

// China Standard Time, UTC+8 all year since 1992 (the last summer time ended in 1991).
icalcomponent* shanghaiZone() {
    icalcomponent* zone = icalcomponent_new_vtimezone();
    icalcomponent_add_property(zone, icalproperty_new_tzid(std::string(kZoneId).c_str()));
    icalcomponent* standard = icalcomponent_new_xstandard();
    icaltimetype since = icaltime_null_time();
    since.year = 1970;
    since.month = 1;
    since.day = 1;
    icalcomponent_add_property(standard, icalproperty_new_dtstart(since));
    // Offsets are in seconds: 28800 is written as +0800. Both are equal because this single
    // observance changes nothing.
    icalcomponent_add_property(standard, icalproperty_new_tzoffsetfrom(8 * 3600));
    icalcomponent_add_property(standard, icalproperty_new_tzoffsetto(8 * 3600));
    icalcomponent_add_property(standard, icalproperty_new_tzname("CST"));
    icalcomponent_add_component(zone, standard);
    return zone;
}

// The same ride always gets the same UID, so importing it again updates the entry.
std::string rideUid(const query::ResultRow& row, const LocalTime& start) {
    const std::chrono::year_month_day ymd{start.day};
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02u%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    // The line breaks keep neighbouring parts apart, so "12" with "3" differs from "1" with "23".
    // Part order, separator and hash seed must stay as they are, or rides already imported would
    // get a new UID and appear twice. The departure time is not in the key, so a retimed train on
    // the same day keeps its UID.
    std::string key(row.fullTrainNumber);
    for (const std::string_view part : {row.fromStation, row.toStation, std::string_view(date)}) {
        key += '\n';
        key += part;
    }
    // Needs 34 bytes: 8 for the date, 1 for the dash, 16 hex digits, 8 for the suffix and the
    // closing zero.
    char uid[64];
    std::snprintf(uid, sizeof uid, "%s-%016llx@mocheng", date,
                  static_cast<unsigned long long>(XXH64(key.data(), key.size(), 0)));
    return uid;
}


} // namespace

std::string rideDescription(const query::ResultRow& row, std::string_view dataVersion) {
    using fare::FareField;
    const std::pair<const char*, FareField> seats[] = {
        {"硬座", FareField::HardSeat},
        {"软座", FareField::SoftSeat},
        {"二等", FareField::SecondClass},
        {"一等", FareField::FirstClass},
        {"硬卧上/中/下", FareField::HardSleeper},
        {"软卧上/下", FareField::SoftSleeper},
    };
    // scratch is lent to fareText on each round, so the amount is copied into d before the next
    // call.
    std::string d, scratch;
    for (const auto& [name, field] : seats) {
        // A class the train carries: a text that is neither empty nor "－".
        const std::string_view amount = fare::fareText(row.fares(), field, scratch);
        // Compared in the row's own encoding, before the conversion to UTF-8 below.
        if (amount.empty() || amount == fare::noFareText()) continue;
        d += name;
        d += "：";
        d += text::toUtf8(amount);
        d += "元\n";
    }
    // Must come before the data version is added, since an empty d is the sign that no class had a
    // fare.
    if (d.empty()) d = "票价：无\n";
    d += "数据版本：";
    d += text::toUtf8(dataVersion);
    return d;
}

RideEntry rideCalendar(const query::ResultRow& row, std::chrono::sys_days travelDate, std::string_view dataVersion,
                       std::time_t stamp) {
    const std::optional<RideTimes> times = rideTimes(row, travelDate);
    if (!times) return {{}, "the row has no departure and arrival times"};

    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//mocheng//陌程时刻表//ZH"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_component(calendar.get(), shanghaiZone());

    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(rideUid(row, times->start).c_str()));
    // The stamp comes from the caller and is written in UTC, unlike the start and end, which are
    // local times with a TZID.
    icalcomponent_add_property(
        event, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(event, zoned(icalproperty_new_dtstart(localTime(times->start))));
    icalcomponent_add_property(event, zoned(icalproperty_new_dtend(localTime(times->end))));
    const std::string summary =
        shownTrainNumber(row) + " " + shownName(row.fromStation) + "→" + shownName(row.toStation);
    icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
    icalcomponent_add_property(event, icalproperty_new_location(shownName(row.fromStation).c_str()));
    icalcomponent_add_property(event, icalproperty_new_description(rideDescription(row, dataVersion).c_str()));
    // Marks the time of the ride as busy in the calendar.
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_OPAQUE));
    // From here the calendar owns the event and frees it with itself.
    icalcomponent_add_component(calendar.get(), event);

    // The _r variant hands over a buffer that the caller must free, so the text is copied first. A
    // null result ends as an empty text and is reported as an error.
    char* raw = icalcomponent_as_ical_string_r(calendar.get());
    RideEntry entry;
    entry.text = raw ? raw : "";
    std::free(raw);
    if (entry.text.empty()) entry.error = "libical wrote no calendar";
    return entry;
}

// Replaces the content of an existing file. Binary mode keeps the line ends libical wrote.
std::string writeCalendarFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot create " + path.string();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a full disk may show only now; the stream is therefore tested
    // after it.
    out.close();
    if (!out) return "cannot write " + path.string();
    return {};
}

} // namespace mocheng::ics
