// Every query kind of the query page on one (damaged) data file.

#include "data/record.h"
#include "data/records.h"
#include "data/validate.h"
#include "query/all_fares.h"
#include "query/export_files.h"
#include "query/query_session.h"
#include "query/station_suggest.h"
#include "query/train_detail.h"
#include "targets.h"
#include "text/gb2312.h"

#include <algorithm>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace mocheng::fuzz {
namespace {

// A file with more Stops records than this is treated as national-size, both in the detail check
// below and in damagedFileTarget. Exactly 20000 still counts as small and gets the full walk.
constexpr int kLargeFileStops = 20000;
constexpr int kLargeStationStops = 2000; // the busiest national station has about 1400
constexpr int kLargeRouteEntries = 200;  // a train has at most 99 stops
constexpr int kLargeRuleEntries = 200;   // and a few dozen running-day rules

using data::Table;
using query::QuerySession;

// What the list shows must come from rows of this query about trains that exist.
void checkList(const QuerySession& s) {
    const query::ResultTable& t = s.table();
    const int trains = s.database().recordCount(Table::Trains);
    for (int item = 0; item < t.rowCount(); ++item) {
        const int row = t.rowIndexOf(item);
        if (row < 0) continue; // the all-fares and transfer lists may hold items of their own
        // A check handler need not abort (the tests install their own), so a row past the end is
        // also skipped on the next line before it can be used as an index.
        check(row <= s.rows().lastRowIndex(), "a listed item points past the rows of the query");
        if (row > s.rows().lastRowIndex()) continue;
        const query::ResultRow& r = s.rows().row(row);
        check(r.runStatus >= 0 && r.runStatus <= 4, "a run status outside 0..4");
        // A row without a train index is let through. Otherwise the number must name an existing
        // record: with 10 trains, 0 to 9 pass and 10 does not.
        if (!r.trainIndex.empty()) {
            const int train = data::toNumber(r.trainIndex);
            check(train >= 0 && train < trains, "a row of a train that is not in Trains");
        }
        // The texts are thrown away; asking for every cell is what runs the table's text code on
        // this row.
        for (int c = 0; c < t.columnCount(); ++c) t.text(item, c);
    }
}

// 所有票价 lists one train, from its own stops to its own later stops.
void checkAllFaresList(const QuerySession& s) {
    // Index texts are read leniently everywhere ("0012x" is train 12), so they compare as numbers.
    int trainNumber = -1;
    long long rows = 0;
    bool oneTrain = true;
    for (int item = 0; item < s.table().rowCount(); ++item) {
        const int row = s.table().rowIndexOf(item);
        if (row < 0 || row > s.rows().lastRowIndex()) continue;
        const int t = data::toNumber(s.rows().row(row).trainIndex);
        // The first usable row fixes the train that all later rows must match. The same step
        // counts the row for the bound at the end.
        if (rows++ == 0) trainNumber = t;
        oneTrain = oneTrain && t == trainNumber;
    }
    check(oneTrain, "an all-fares list of several trains");
    if (rows == 0) return;
    long long ownStops = 0;
    // Own stops are counted by the train index in each Stops record, not by the range in the
    // train's record, because damage can change that range.
    for (int i = 0; i < s.database().recordCount(Table::Stops); ++i)
        if (data::numberField(s.database().readRecord(Table::Stops, i), data::StopsLayout::trainIndex) == trainNumber)
            ++ownStops;
    // Each row pairs a stop with a later one, so 5 stops allow at most 10 rows and a single stop
    // allows none. The count is a long long because 100000 stops would already give about 5
    // billion pairs, more than an int holds.
    check(rows <= ownStops * (ownStops - 1) / 2, "an all-fares list with more rows than pairs of the train's stops");
}

// On a national-size file, a listed train whose route and running-day rules the damage
// widened: its detail walks every route entry against every rule, which takes minutes under
// the sanitizers. The sample's runs walk such trains.
bool tooWideForALargeFile(const QuerySession& s, int item) {
    if (s.database().recordCount(Table::Stops) <= kLargeFileStops) return false;
    const int row = s.table().rowIndexOf(item);
    // An item without a row of this query is not held back here; computeTrainDetail has to cope
    // with it.
    if (row < 0 || row > s.rows().lastRowIndex()) return false;
    const std::string_view train = s.database().readRecord(Table::Trains, data::toNumber(s.rows().row(row).trainIndex));
    // One side is widened before the subtraction, so damaged fields at opposite ends of the int
    // range cannot overflow it.
    const auto span = [&](data::Field first, data::Field last) {
        return static_cast<long long>(data::numberField(train, last)) - data::numberField(train, first);
    };
    // The span is last minus first, so a route from entry 10 to 210 gives 200 and is still walked,
    // while 10 to 211 is skipped. A range that runs backwards gives a negative span and is walked
    // too.
    return span(data::TrainsLayout::routeFirst, data::TrainsLayout::routeLast) > kLargeRouteEntries ||
           span(data::TrainsLayout::dayRuleFirst, data::TrainsLayout::dayRuleLast) > kLargeRuleEntries;
}

void detailsAndExports(const QuerySession& s) {
    const int items = s.table().rowCount();
    // The first item, the last one and one past the end. For an empty list these become 0, -1 and
    // 0, so positions that do not exist are asked for on purpose.
    for (int item : {0, items - 1, items}) {
        if (tooWideForALargeFile(s, item)) continue;
        if (const auto detail = query::computeTrainDetail(s, item)) {
            query::ResultTable table;
            query::fillDetailTable(*detail, table);
            detail->title();
            check(static_cast<int>(detail->stopLines.size()) == table.rowCount(), "a detail list unlike its stops");
        }
    }
    // Only the file name is checked below; the two export texts are built for the sake of running
    // the code over the whole list.
    query::csvExportText(s.table());
    query::tabExportText(s.table());
    // A slash would send the export to another directory, and a zero byte would cut the name short
    // when it reaches the system.
    const std::string name = query::csvFileName(s);
    check(name.find('/') == std::string::npos && name.find('\0') == std::string::npos, "an export name with a path");
}

// Run after nearly every query in this target. The rows are checked first, because the details and
// exports then work from the same list.
void listed(QuerySession& s) {
    checkList(s);
    detailsAndExports(s);
}

// The first number of a train's number text ("K1/K2" -> "K1").
std::string firstNumber(std::string_view numbers) {
    // Without a slash, find gives npos and substr keeps the whole text, so "K1" stays "K1".
    numbers = data::trimLeft(data::trimRight(numbers));
    return std::string(numbers.substr(0, numbers.find('/')));
}

void stationQueries(QuerySession& s, const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& a : names) {
        pairs.emplace_back(a, "");
        pairs.emplace_back("", a);
        // Addresses are compared, not texts, so two picked stations that carry the same name after
        // the damage are still paired with each other.
        for (const std::string& b : names)
            if (&a != &b) pairs.emplace_back(a, b);
    }
    // Two names give 6 pairs and keep them all. Three names give 12, of which the first 8 stay:
    // all those that start from the first two names, with the third only as a partner.
    if (pairs.size() > 8) pairs.resize(8);
    for (const auto& [from, to] : pairs) {
        s.setInputText(query::Input::Departure, from);
        s.setInputText(query::Input::Arrival, to);
        s.runStationQuery();
        listed(s);
        s.clickRow(0);
        // The boxes are filled again, so the reverse query starts from the same pair whatever the
        // first query and the click on row 0 did to them.
        s.setInputText(query::Input::Departure, from);
        s.setInputText(query::Input::Arrival, to);
        s.runReverseQuery();
        listed(s);
    }
    // The filters rebuild the list from the last rows.
    using query::Filter;
    // Each flip stays in place while the next is made, so the list is checked under a growing
    // combination of flipped filters and not under one filter at a time.
    for (Filter f : {Filter::ExactNames, Filter::RunningOnly, Filter::OriginOnly, Filter::TerminalOnly,
                     Filter::Ordinary, Filter::MultipleUnit, Filter::HighSpeed, Filter::Up, Filter::RemoveDuplicates}) {
        s.setFilter(f, !s.filter(f));
        checkList(s);
    }
    // A second flip of each filter undoes the first pass before the date change and the later
    // queries use the same session.
    for (Filter f : {Filter::ExactNames, Filter::RunningOnly, Filter::OriginOnly, Filter::TerminalOnly,
                     Filter::Ordinary, Filter::MultipleUnit, Filter::HighSpeed, Filter::Up, Filter::RemoveDuplicates})
        s.setFilter(f, !s.filter(f));
    // Going through sys_days makes the calendar carry over: the day after 2026-12-31 becomes
    // 2027-01-01, where adding to the day field alone would give an invalid date.
    s.changeTravelDate(std::chrono::year_month_day{std::chrono::sys_days{s.date()} + std::chrono::days{1}});
    listed(s);
    for (int column : {0, 4, 9, 10}) s.tableForView().clickHeader(column);
}

void trainQueries(QuerySession& s, const std::vector<std::string>& numbers, const std::vector<std::string>& names) {
    // Missing names become empty texts, so the queries below still run when the damage left fewer
    // than two stations to ask about.
    const std::string from = names.empty() ? std::string() : names.front();
    const std::string to = names.size() < 2 ? std::string() : names[1];
    for (const std::string& number : numbers) {
        s.setInputText(query::Input::TrainNumber, number);
        s.runTrainNumberQuery();
        listed(s);
        s.setInputText(query::Input::TrainNumber, number);
        s.setInputText(query::Input::Departure, from);
        s.setInputText(query::Input::Arrival, to);
        s.runTrainWithStations();
        listed(s);
        // Departure only, arrival only, both, and neither. All three boxes are filled before each
        // call, so no round depends on what an earlier one left in them.
        for (const auto& [a, b] :
             {std::pair{from, std::string()}, {std::string(), to}, {from, to}, {std::string(), std::string()}}) {
            s.setInputText(query::Input::TrainNumber, number);
            s.setInputText(query::Input::Departure, a);
            s.setInputText(query::Input::Arrival, b);
            // Refused or ignored, the list stays the one before.
            if (query::showAllFares(s).outcome == query::Outcome::Ran) checkAllFaresList(s);
            listed(s);
        }
    }
}

void stationTimetables(QuerySession& s, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        s.setInputText(query::Input::Station, name);
        s.runStationTimetable();
        listed(s);
    }
}

void transfers(QuerySession& s, const std::vector<std::string>& names) {
    if (names.size() < 2) return;
    // At most two neighbouring pairs: names A, B and C give A to B, then B to C. Writing i + 1 <
    // size avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < names.size() && i < 2; ++i) {
        s.setInputText(query::Input::Departure, names[i]);
        s.setInputText(query::Input::Arrival, names[i + 1]);
        if (s.runTransferQuery() != query::Outcome::Ran) continue;
        const std::vector<query::TransferCandidate> candidates = s.transferOffer().transferCandidates;
        // Choices that are no real answer come first: nothing, a GB2312 full-width blank and the
        // departure station itself. Up to two stations from the offer follow, which makes five at
        // most.
        std::vector<std::string> choices{std::string(), std::string("\xA1\xA1"), names[i]};
        for (std::size_t c = 0; c < candidates.size() && c < 2; ++c)
            choices.emplace_back(data::stationNameOf(s.database(), candidates[c].candidateStation));
        for (const std::string& choice : choices) {
            // The departure is put back from the offer before each choice, so that one choice's
            // legs do not decide where the next one starts.
            s.setInputText(query::Input::Departure, s.transferOffer().transferFrom);
            s.chooseTransferStation(choice);
            s.runTransferLegs();
            listed(s);
        }
    }
}

void suggestions(const data::TimetableDb& db, const std::vector<int>& stations) {
    using query::StationBox;
    // Edge cases that need no station: empty text, both letter cases, the character just after Z
    // in ASCII, a full-width blank and a text of twenty letters.
    std::vector<std::string> typed{"", "a", "Z", "[", "\xA1\xA1", "zzzzzzzzzzzzzzzzzzzz"};
    for (int st : stations) {
        // The station's initials and their prefixes, as a user would type them.
        for (int i = 0; i < db.recordCount(Table::StationInitials) && typed.size() < 16; ++i) {
            const std::string_view r = db.readRecord(Table::StationInitials, i);
            if (data::numberField(r, data::StationInitialsLayout::stationIndex) != st) continue;
            const std::string initials(data::trimRight(data::field(r, data::StationInitialsLayout::initials)));
            // Initials "bjx" add "b", "bj" and "bjx". The empty prefix is left out because the
            // fixed texts already hold it.
            for (std::size_t n = 1; n <= initials.size(); ++n) typed.push_back(initials.substr(0, n));
        }
    }
    for (const std::string& t : typed)
        for (StationBox box :
             {StationBox::Departure, StationBox::Arrival, StationBox::StationTimetable, StationBox::TransferStation})
            query::suggestStations(db, t, box);
}

} // namespace

void queryEveryKind(const data::TimetableDb& db, const QueryPicks& picks) {
    std::vector<std::string> names;
    // The names stay in the data file's GB2312 bytes, which setInputText takes as they are; only
    // the last loop of this function goes through UTF-8.
    for (int st : picks.stations) names.emplace_back(data::withoutFullWidthBlank(data::stationNameOf(db, st)));
    std::vector<std::string> numbers;
    for (int tr : picks.trains) numbers.push_back(firstNumber(data::trainNumbersOf(db, std::to_string(tr))));

    base::RecordingPrompter prompter;
    prompter.answers.assign(64, true);
    // One session serves all the kinds in turn, so each starts from the list, inputs and filters
    // that the ones before it left. A failure may therefore depend on this order of calls.
    QuerySession s(db, prompter, picks.travelDate);
    stationQueries(s, names);
    trainQueries(s, numbers, names);
    stationTimetables(s, names);
    transfers(s, names);
    suggestions(db, picks.stations);
    // What a user types through the edit boxes, converted at the boundary.
    for (const std::string& name : names) {
        s.setInput(query::Input::Departure, text::toUtf8(name));
        s.setInput(query::Input::Arrival, "");
        s.runStationQuery();
        listed(s);
    }
}

data::LoadError openDamagedFile(data::TimetableDb& db, const std::string& image) {
    const int fd = ::memfd_create("kelu.dll", MFD_CLOEXEC);
    if (fd < 0) return db.loadBytes(image); // no memfd here: the same steps over the bytes
    // write may take fewer bytes than it was given, so the loop goes on from where it stopped. An
    // empty image skips the loop and is opened as an empty file.
    for (std::size_t done = 0; done < image.size();) {
        const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
        check(n > 0, "cannot write the damaged image");
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Opening the path under /proc gives a new file description that reads from offset 0, so no
    // seek back is needed after the writes. The descriptor has to stay open until this call
    // returns, because the path names it.
    const data::LoadError e = data::openDataFile(db, "/proc/self/fd/" + std::to_string(fd));
    ::close(fd);
    return e;
}

void damagedFileTarget(std::string_view cleanImage, std::string_view program) {
    DamagedFile damaged = damageImage(cleanImage, program);
    data::TimetableDb db;
    // A LoadError that tests true is a refusal, which is a normal result for a damaged file as
    // long as it gives a reason and leaves the database empty.
    if (const data::LoadError e = openDamagedFile(db, damaged.image)) {
        // Refused with its reason: nothing to query.
        check(!e.message.empty() && e.message.find('\n') == std::string::npos, "a refusal without a one-line reason");
        check(db.empty() && db.recordCount(Table::Stops) == 0, "a refused file left records");
        return;
    }
    // A national-size file: fewer stations and trains, and none whose ranges the damage
    // widened past what a real station or train has (the sample's runs walk those), so
    // that one input's queries stay within a few seconds and a run never stalls on one.
    if (db.recordCount(Table::Stops) > kLargeFileStops) {
        const auto span = [&](Table t, int record, data::Field first, data::Field last) {
            const std::string_view r = db.readRecord(t, record);
            return static_cast<long long>(data::numberField(r, last)) - data::numberField(r, first);
        };
        // Wide picks are removed before the lists are cut to two. In the other order, two wide
        // records at the front would use up both places and leave nothing to query.
        std::erase_if(damaged.picks.stations, [&](int st) {
            return span(Table::Stations, st, data::StationsLayout::firstStop, data::StationsLayout::lastStop) >
                   kLargeStationStops;
        });
        std::erase_if(damaged.picks.trains, [&](int tr) {
            return span(Table::Trains, tr, data::TrainsLayout::routeFirst, data::TrainsLayout::routeLast) >
                   kLargeRouteEntries;
        });
        if (damaged.picks.stations.size() > 2) damaged.picks.stations.resize(2);
        if (damaged.picks.trains.size() > 2) damaged.picks.trains.resize(2);
    }
    // The picks may be empty by now. The filters, the date change and the fixed suggestion texts
    // still run in that case.
    queryEveryKind(db, damaged.picks);
}

} // namespace mocheng::fuzz
