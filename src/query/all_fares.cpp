// 所有票价: every fare of one train from a boarding station, to a station, or between two.

#include "query/all_fares.h"

#include "base/text_rules.h"
#include "data/record.h"
#include "query/query_texts.h"
#include "query/train_route.h"
#include "text/gb2312.h"

#include <algorithm>
#include <vector>

namespace mocheng::query {
namespace {

using base::isDigit;
using base::trimmed;

using data::Table;

struct AllFaresTexts {
    std::string noSuchTrain = text::gb("无此车次！");
    std::string stationsEmpty = text::gb("输入发站,可显示该发站此车次至各站票价信息,如为空,默认为始发站.");
};

const AllFaresTexts& allFaresTexts() {
    static const AllFaresTexts t;
    return t;
}

bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Upper case for ASCII letters only: the bytes of a GB2312 character stay as they are.
std::string upperCasedTrimmed(std::string_view s) {
    std::string out = trimmed(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 0x80)
            ++i;
        else if (c >= 'a' && c <= 'z')
            out[i] = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// A bound of a TrainNumberRanges record; a field the record lacks counts as none.
int rangeBound(std::string_view record, data::Field f) {
    const std::string_view v = data::trimLeft(data::trimRight(data::field(record, f)));
    return v.empty() ? data::kNoneNumber5 : data::toNumber(v);
}

// The Stops records of train `trainIndex`'s route in route order. Entries that name no
// record, or a stop of another train (a damaged range), are left out: a row never pairs
// the stops of two trains.
std::vector<std::string_view> routeStops(const data::TimetableDb& db, const data::TrainInfo& train, int trainIndex) {
    std::vector<std::string_view> stops;
    const RouteSpan route = routeOf(db, train);
    if (route.last >= route.first) stops.reserve(static_cast<std::size_t>(route.last - route.first + 1));
    // The route's entries are one run of their table, read straight once it is checked.
    const bool ready = db.recordsReady(Table::TrainRoutes, route.first, route.last);
    for (int j = route.first; j <= route.last; ++j) {
        const std::string_view stop = stopOfEntry(
            db, ready ? db.readReadyRecord(Table::TrainRoutes, j) : db.readRecord(Table::TrainRoutes, j));
        if (stop.empty()) continue;
        if (data::numberField(stop, data::StopsLayout::trainIndex) != trainIndex) continue;
        stops.push_back(stop);
    }
    return stops;
}

enum class Listing {
    From,
    To,
    Between
};

} // namespace

// The listings are steps of the page: they write its rows as its own searches do.
struct AllFaresListing {
    // The name of a stop's station, read without parsing the rest of the stop.
    static std::string_view stationOf(QuerySession& s, std::string_view stop) {
        return s.stationNames_.of(s.db, data::field(stop, data::StopsLayout::stationIndex));
    }
    static bool listFromStops(QuerySession& s, const TrainFacts& train, const std::vector<std::string_view>& stops,
                              bool between, std::string_view arrivalPrefix);
    static bool listToStops(QuerySession& s, const TrainFacts& train, const std::vector<std::string_view>& stops);
    static Outcome listFares(QuerySession& s, Listing listing, std::string_view arrivalPrefix);
};

// Rows from every stop whose name matches the departure text to each later stop (up to the
// first one matching `arrivalPrefix` when listing between two stations). True when a stop
// matched.
bool AllFaresListing::listFromStops(QuerySession& s, const TrainFacts& train,
                                    const std::vector<std::string_view>& stops, bool between,
                                    std::string_view arrivalPrefix) {
    if (stops.empty()) return false;
    data::StopInfo departure, arrival;
    // An empty departure text stands for the train's first station, that station only.
    std::string typed = s.departureText;
    const bool defaultFirst = typed.empty();
    if (defaultFirst) typed.assign(stationOf(s, stops.front()));
    bool matched = false;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const std::string_view name = stationOf(s, stops[i]);
        if (defaultFirst ? name != typed : !name.starts_with(typed)) continue;
        matched = true;
        data::parseStop(s.db, stops[i], departure);
        // The all-fares filter compares each row's departure with the page's text: it is
        // the matching station's full name while its rows are built.
        s.departureText.assign(name);
        for (std::size_t k = i + 1; k < stops.size(); ++k) {
            data::parseStop(s.db, stops[k], arrival);
            s.buildRow(departure, arrival, train);
            if (between && s.stationNames_.of(s.db, arrival.stationIndex).starts_with(arrivalPrefix)) break;
        }
    }
    s.departureText = std::move(typed);
    return matched;
}

// Rows from each earlier stop to every stop whose name matches the arrival text.
bool AllFaresListing::listToStops(QuerySession& s, const TrainFacts& train,
                                  const std::vector<std::string_view>& stops) {
    data::StopInfo departure, arrival;
    const std::string typed = s.arrivalText;
    bool matched = false;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const std::string_view name = stationOf(s, stops[i]);
        if (!name.starts_with(typed)) continue;
        matched = true;
        data::parseStop(s.db, stops[i], arrival);
        s.arrivalText.assign(data::withoutFullWidthBlank(name)); // as the row's toStation
        for (std::size_t k = 0; k < i; ++k) {
            data::parseStop(s.db, stops[k], departure);
            s.buildRow(departure, arrival, train);
        }
    }
    s.arrivalText = typed;
    return matched;
}

Outcome AllFaresListing::listFares(QuerySession& s, Listing listing, std::string_view arrivalPrefix) {
    namespace NR = data::TrainNumberRangesLayout;
    s.trainNumberText = upperCasedTrimmed(s.trainNumberText);
    const std::string& n = s.trainNumberText;
    if (n.empty() || n.size() > 6) return Outcome::Ignored;

    // The bucket: the first digit of a plain number, the digit after a prefix letter.
    bool digitsIndex = false;
    int bucket = 0;
    if (isDigit(n[0])) {
        bucket = n[0] - '0';
    } else if (isLetter(n[0]) && n.size() > 1 && isDigit(n[1])) {
        bucket = n[1] - '0';
        digitsIndex = true;
    } else {
        return Outcome::Ignored;
    }
    const std::string_view ranges = s.db.readRecord(Table::TrainNumberRanges, bucket);
    s.numberRangeFirst = rangeBound(ranges, digitsIndex ? NR::digitsFirst : NR::numbersFirst);
    s.numberRangeLast = rangeBound(ranges, digitsIndex ? NR::digitsLast : NR::numbersLast);
    if (s.numberRangeFirst == data::kNoneNumber5 || s.numberRangeLast == data::kNoneNumber5) return Outcome::Ignored;

    s.resultSet.reset();
    s.resultTable.setRedraw(false);
    s.resultTable.deleteAllRows();
    // The count follows the list, also when the search stops before listing a row.
    s.resultCountText.assign(1, '0');
    if (!s.lookupTrainNumber(digitsIndex)) {
        s.resultTable.setRedraw(true);
        s.prompter.inform(allFaresTexts().noSuchTrain);
        return Outcome::Refused;
    }

    const Table index = digitsIndex ? Table::TrainNumbersByDigits : Table::TrainNumbers;
    const data::Field trainField =
        digitsIndex ? data::TrainNumbersByDigitsLayout::trainIndex : data::TrainNumbersLayout::trainIndex;
    const int last = std::min(s.numberRangeLast, s.db.recordCount(index) - 1);
    for (int i = std::max(s.numberRangeFirst, 0); i <= last; ++i) {
        const std::string_view record = s.db.readRecord(index, i);
        if (record.empty()) continue;
        const int trainIndex = data::numberField(record, trainField);
        const TrainFacts* train = s.trainFacts_.of(s.db, trainIndex, &s.stationNames_);
        if (!train) continue;
        const std::vector<std::string_view> stops = routeStops(s.db, train->train, trainIndex);
        const bool matched = listing == Listing::To
                                 ? listToStops(s, *train, stops)
                                 : listFromStops(s, *train, stops, listing == Listing::Between, arrivalPrefix);
        // One train of the number is listed: the first whose route has a matching stop.
        if (matched) break;
    }

    s.resultCountText = std::to_string(s.resultTable.rowCount());
    s.resultTable.setRedraw(true);
    return Outcome::Ran;
}

Outcome faresFromStation(QuerySession& s) { return AllFaresListing::listFares(s, Listing::From, {}); }
Outcome faresToStation(QuerySession& s) { return AllFaresListing::listFares(s, Listing::To, {}); }
Outcome faresBetweenStations(QuerySession& s, std::string_view arrivalPrefix) {
    return AllFaresListing::listFares(s, Listing::Between, arrivalPrefix);
}

AllFaresResult showAllFares(QuerySession& s) {
    s.trainNumberText = upperCasedTrimmed(s.trainNumberText);
    if (s.trainNumberText.empty()) {
        s.prompter.inform(queryTexts().trainNumberEmpty);
        return {Outcome::Refused, false};
    }
    const std::string savedDeparture = s.departureText;
    const std::string savedArrival = s.arrivalText;
    s.departureText = trimmed(savedDeparture);
    s.arrivalText = trimmed(savedArrival);
    if (s.departureText.empty() && s.arrivalText.empty()) s.prompter.inform(allFaresTexts().stationsEmpty);
    s.queryMode = QueryMode::AllFares;

    AllFaresResult result;
    if (s.arrivalText.empty()) {
        result.outcome = faresFromStation(s);
    } else if (s.departureText.empty()) {
        result.outcome = faresToStation(s);
    } else {
        // The arrival box is emptied, so the all-fares filter does not test arrivals; the
        // listing stops at the arrival text the command started with.
        const std::string arrivalPrefix = s.arrivalText;
        s.arrivalText.clear();
        result.arrivalBoxEmptied = true;
        result.outcome = faresBetweenStations(s, arrivalPrefix);
    }
    s.departureText = savedDeparture;
    s.arrivalText = savedArrival;
    return result;
}

} // namespace mocheng::query
