#include "cli/journey_command.h"

#include "cli/cli_app.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/list_output.h"
#include "data/record.h"
#include "fare/fare_text.h"
#include "journey/journey_rows.h"
#include "query/query_texts.h"
#include "query/row_text.h"
#include "text/gb2312.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace mocheng::cli {
namespace {

using journey::Journey;
using journey::JourneyRows;

// "YYYY-MM-DD HH:MM" of minutes after the travel date's midnight.
std::string localTime(std::chrono::year_month_day date, int minutes) {
    // Rounds the day down, not towards zero, so that minutes before midnight fall on the previous
    // date: -30 gives day -1 and m = 1410, which is 23:30 of the day before. 1500 gives day 1 and
    // m = 60, which is 01:00 of the next date.
    const int day = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const std::chrono::year_month_day d{std::chrono::sys_days{date} + std::chrono::days{day}};
    const int m = minutes - day * 1440;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()), m / 60, m % 60);
    return buf;
}

// Hours are not wrapped into days: 125 minutes read "2:05" and 1510 read "25:10".
std::string duration(int minutes) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", minutes / 60, minutes % 60);
    return buf;
}

// A missing amount becomes a full-width dash, a whole one has no decimals (120 gives "120"), and
// others are rounded to one decimal (36.5 gives "36.5").
std::string amountText(std::optional<double> v) {
    if (!v) return "－";
    char buf[32];
    if (*v == std::floor(*v))
        std::snprintf(buf, sizeof buf, "%.0f", *v);
    else
        std::snprintf(buf, sizeof buf, "%.1f", *v);
    return buf;
}

std::string u(std::string_view gb) { return text::toUtf8(gb); }

using fare::FareField;

// Pairs a JSON key with the fare it holds.
struct Fare {
    const char* name;
    FareField field;
};
// The order here is the order of the keys in the JSON output. A leg writes all of them, whether or
// not the train has that class.
constexpr Fare kFares[] = {
    {"fareHardSeat", FareField::HardSeat},
    {"fareSoftSeat", FareField::SoftSeat},
    {"fareFirstClass", FareField::FirstClass},
    {"fareSecondClass", FareField::SecondClass},
    {"fareHardSleeper", FareField::HardSleeper},
    {"fareHardSleeperUpper", FareField::HardSleeperUpper},
    {"fareHardSleeperMiddle", FareField::HardSleeperMiddle},
    {"fareHardSleeperLower", FareField::HardSleeperLower},
    {"fareSoftSleeper", FareField::SoftSleeper},
    {"fareSoftSleeperUpper", FareField::SoftSleeperUpper},
    {"fareSoftSleeperLower", FareField::SoftSleeperLower},
};

// A fare of the row in UTF-8.
std::string fareOf(const query::ResultRow& r, FareField field) {
    std::string scratch;
    return u(fare::fareText(r.fares(), field, scratch));
}

// The planner's journey and the rows made from it. Leg i of one is leg i of the other, and the
// printers index both with the same i.
struct Planned {
    Journey journey;
    JourneyRows rows;
};

// Holds a reference to the network, which must outlive it: stop times and station names are looked
// up while printing.
struct Printer {
    const journey::DayNetwork& net;
    std::chrono::year_month_day date;

    std::string station(int s) const { return u(journey::shownStationName(net.db(), s)); }
    std::string trains(const JourneyRows& r) const {
        std::string t;
        for (const query::ResultRow& leg : r.legs) t += (t.empty() ? "" : " ") + u(query::trimmedTrainNumber(leg));
        return t;
    }
    // Drops one trailing full-width blank, which takes two bytes in GB. The size test comes first
    // because size() - 2 would wrap round on a shorter text and make substr throw.
    std::string legStation(std::string_view gb) const {
        std::string_view n = gb;
        if (n.size() >= 2 && n.substr(n.size() - 2) == data::kFullWidthBlank) n.remove_suffix(2);
        return u(n);
    }

    void json(JsonWriter& w, const Planned& p) const {
        const Journey& j = p.journey;
        w.beginObject();
        w.field("departure", localTime(date, j.depart));
        w.field("arrival", localTime(date, j.arrive));
        w.field("minutes", j.arrive - j.depart);
        w.field("transfers", j.changes());
        // NaN stands for an unknown total, since JsonWriter writes it as null; a 0 here would read
        // as a free journey.
        w.field("fareTotal", p.rows.fareTotal.value_or(std::nan("")));
        w.key("legs");
        w.beginArray();
        for (std::size_t i = 0; i < p.rows.legs.size(); ++i) {
            const query::ResultRow& r = p.rows.legs[i];
            const journey::Leg& leg = j.legs[i];
            // fromPos and toPos of the leg index into this stop list of its trip.
            const auto stops = net.stopsOf(leg.trip);
            w.beginObject();
            w.field("train", u(query::trimmedTrainNumber(r)));
            w.field("fromStation", legStation(r.fromStation));
            w.field("toStation", legStation(r.toStation));
            // Taken from the stops rather than the row because these minutes count from the travel
            // date's midnight, so a train arriving after midnight gets the next date.
            w.field("departure", localTime(date, stops[static_cast<std::size_t>(leg.fromPos)].depart));
            w.field("arrival", localTime(date, stops[static_cast<std::size_t>(leg.toPos)].arrive));
            w.field("km", r.distance);
            w.key("fares");
            w.beginObject();
            for (const Fare& f : kFares) w.field(f.name, fareOf(r, f.field));
            w.endObject();
            w.endObject();
        }
        w.endArray();
        w.key("changes");
        w.beginArray();
        for (const journey::JourneyChange& c : p.rows.changes) {
            w.beginObject();
            w.field("atStation", station(c.atStation));
            w.field("toStation", station(c.toStation));
            w.field("minutes", c.minutes);
            w.endObject();
        }
        w.endArray();
        w.endObject();
    }

    // One head line for the journey, then a line per leg with the change that follows it. The
    // caller supplies the number n.
    void table(std::ostream& out, int n, const Planned& p) const {
        const Journey& j = p.journey;
        out << n << ". " << localTime(date, j.depart) << " -> " << localTime(date, j.arrive) << "  "
            << duration(j.arrive - j.depart) << "  " << j.changes() << "次换乘  " << trains(p.rows) << "  "
            << amountText(p.rows.fareTotal) << "元\n";
        for (std::size_t i = 0; i < p.rows.legs.size(); ++i) {
            const query::ResultRow& r = p.rows.legs[i];
            // Two buffers, as both times are used in the same output statement and one must not
            // overwrite the other.
            std::string departs, arrives;
            out << "   " << u(query::trimmedTrainNumber(r)) << "  " << legStation(r.fromStation) << " "
                << query::rowText(r, query::RowField::DepartTime, departs) << " -> " << legStation(r.toStation) << " "
                << query::rowText(r, query::RowField::ArriveTime, arrives) << "  " << r.distance << "km";
            // The classes the train carries, labelled as the list's columns are.
            const std::pair<const char*, FareField> classes[] = {
                {"硬座", FareField::HardSeat},   {"软座", FareField::SoftSeat},    {"二等", FareField::SecondClass},
                {"一等", FareField::FirstClass}, {"硬卧", FareField::HardSleeper}, {"软卧", FareField::SoftSleeper}};
            for (const auto& [name, field] : classes) {
                // Classes without a fare are left out here, while JSON and CSV keep a place for
                // them. The dash is compared after conversion, so both sides are UTF-8.
                const std::string t = fareOf(r, field);
                if (!t.empty() && t != "－") out << "  " << name << " " << t;
            }
            out << "\n";
            // Change i lies between leg i and leg i + 1, so the last leg has none after it.
            if (i < p.rows.changes.size()) {
                const journey::JourneyChange& c = p.rows.changes[i];
                out << "     换乘 " << station(c.atStation);
                // The second station is named only when the passenger has to go to another one.
                if (c.toStation != c.atStation) out << " -> " << station(c.toStation);
                out << " 等候" << duration(c.minutes) << "\n";
            }
        }
    }
};

// The CSV: one line per leg, the journey's figures repeated on each.
void csv(std::ostream& out, const Printer& pr, const std::vector<Planned>& all) {
    // The columns must stay in step with the values written below: first class comes before second
    // here, unlike in the table.
    out << "方案,出发,到达,历时,换乘,票价合计,车次,发站,发时,到站,到时,里程,硬座,软座,一等,二等,硬卧,软卧,换乘站,"
           "换乘至,等候分钟\r\n";
    int n = 0;
    for (const Planned& p : all) {
        ++n;
        const Journey& j = p.journey;
        for (std::size_t i = 0; i < p.rows.legs.size(); ++i) {
            const query::ResultRow& r = p.rows.legs[i];
            const auto stops = pr.net.stopsOf(j.legs[i].trip);
            out << n << ',' << localTime(pr.date, j.depart) << ',' << localTime(pr.date, j.arrive) << ','
                << duration(j.arrive - j.depart) << ',' << j.changes() << ',' << amountText(p.rows.fareTotal) << ','
                << u(query::trimmedTrainNumber(r)) << ',' << pr.legStation(r.fromStation) << ','
                << localTime(pr.date, stops[static_cast<std::size_t>(j.legs[i].fromPos)].depart) << ','
                << pr.legStation(r.toStation) << ','
                << localTime(pr.date, stops[static_cast<std::size_t>(j.legs[i].toPos)].arrive) << ',' << r.distance
                << ',' << fareOf(r, FareField::HardSeat) << ',' << fareOf(r, FareField::SoftSeat) << ','
                << fareOf(r, FareField::FirstClass) << ',' << fareOf(r, FareField::SecondClass) << ','
                << fareOf(r, FareField::HardSleeper) << ',' << fareOf(r, FareField::SoftSleeper) << ',';
            // Three fields on either branch: the fare before them has already written its comma,
            // so ",," leaves three empty ones and a last leg has as many columns as the others.
            if (i < p.rows.changes.size())
                out << pr.station(p.rows.changes[i].atStation) << ',' << pr.station(p.rows.changes[i].toStation) << ','
                    << p.rows.changes[i].minutes;
            else
                out << ",,";
            out << "\r\n";
        }
    }
}

// The stations of a FROM/TO/--via word, as the query takes them; empty after a message.
std::vector<int> resolve(query::QuerySession& s, const std::string& word, bool exact, std::string_view notFound,
                         std::ostream& err) {
    // Without a word there is nothing to look up, and the empty result makes runJourney refuse.
    const std::optional<std::string> w = stationWord(s, word, err);
    if (!w) return {};
    // The database is searched by GB bytes, so a word that cannot be converted gets its own
    // message instead of "not found".
    const std::optional<std::string> gb = text::fromUtf8(*w);
    if (!gb) {
        s.inform(query::queryTexts().stationNotGb);
        return {};
    }
    // Trimming may leave nothing. An empty name is not searched for and is reported differently
    // from a name without a match.
    const std::string name(data::trimLeft(data::trimRight(*gb)));
    std::vector<int> stations = name.empty() ? std::vector<int>{} : journey::stationsNamed(s.database(), name, exact);
    if (stations.empty()) s.inform(name.empty() ? query::queryTexts().stationsEmpty : std::string(notFound));
    return stations;
}

} // namespace

int runJourney(const CliOptions& o, const data::TimetableDb& db, std::chrono::year_month_day date, std::ostream& out,
               std::ostream& err) {
    // Messages are collected rather than shown at once, because where they go depends on the
    // output format.
    base::RecordingPrompter prompter;
    query::QuerySession session(db, prompter, date);
    const query::QueryTexts& t = query::queryTexts();
    journey::PlanRequest request;
    // Each word is looked up only if those before it were found, so the first failure ends the
    // lookups.
    request.from = resolve(session, o.args[0], o.exact, t.noDepartureStation, err);
    if (!request.from.empty()) request.to = resolve(session, o.args[1], o.exact, t.noArrivalStation, err);
    if (o.hasVia && !request.to.empty())
        request.via = resolve(session, o.via, o.exact, journey::noViaStationText(), err);
    // An empty via counts as a refusal only when the option was given; otherwise it means no
    // restriction.
    const bool refused = request.from.empty() || request.to.empty() || (o.hasVia && request.via.empty());

    std::vector<Planned> all;
    // The trips of the date, built only when there is something to search.
    std::optional<journey::DayNetwork> net;
    if (!refused) {
        net.emplace(db, date);
        // The defaults apply only to options left out; an explicit 0 is kept.
        request.after = o.after.value_or(0);
        request.maxTransfers = o.maxTransfers.value_or(2);
        request.minTransfer = o.minTransfer.value_or(30);
        request.cityTransfer = o.cityTransfer.value_or(90);
        for (Journey& j : journey::planJourneys(*net, request)) {
            // The rows must be made first, as the next line moves the journey away.
            JourneyRows rows = journey::journeyRows(*net, j);
            all.push_back({std::move(j), std::move(rows)});
        }
    }
    // After a refusal the printer still needs a network to refer to. This one is built empty, and
    // with no journeys in `all` it is not searched.
    if (!net) net.emplace(journey::DayNetwork::empty(db, date));
    const Printer printer{*net, date};
    switch (o.format) {
    case Format::Json: {
        JsonWriter w(out, 1);
        w.beginObject();
        // JSON carries the messages inside the document, so they are not printed to `err` as in
        // the other formats. A refused query still gives a complete document with a count of 0.
        writeJsonHead(w, "journey", session, prompter);
        w.field("count", static_cast<int>(all.size()));
        w.key("journeys");
        w.beginArray();
        for (const Planned& p : all) printer.json(w, p);
        w.endArray();
        w.endObject();
        w.finish();
        break;
    }
    case Format::Csv:
        printMessages(err, prompter);
        csv(out, printer, all);
        break;
    case Format::Table: {
        printMessages(err, prompter);
        int n = 0;
        for (const Planned& p : all) printer.table(out, ++n, p);
        break;
    }
    }
    // Finding no journey is not a refusal: the status depends only on whether the words were
    // resolved.
    return refused ? kRefused : kOk;
}

} // namespace mocheng::cli
