// The train-number query: the number indexes narrowed by the first digit, a binary search
// for the number, and one row per train from the first to the last stop it serves.

#include "base/text_rules.h"
#include "data/record.h"
#include "data/station_lookup.h"
#include "query/calendar.h"
#include "query/query_session.h"
#include "query/query_texts.h"
#include "query/search_texts.h"
#include "query/train_route.h"

#include <algorithm>

namespace mocheng::query {
namespace {

using base::isDigit;

namespace NR = data::TrainNumberRangesLayout;
namespace R = data::RunningDayRulesLayout;
using data::Table;

constexpr data::Field kNumberKey{0, 5};    // both number indexes: the five sorted bytes
constexpr data::Field kIndexedTrain{5, 5}; // both number indexes: the train index
constexpr data::Field kDigitPart = data::TrainNumbersByDigitsLayout::digits;

bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

std::string upperCasedTrimmed(std::string_view s) {
    std::string out(data::trimLeft(data::trimRight(s)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 0x80)
            ++i; // the second byte of a GB2312/GBK character is no letter
        else if (c >= 'a' && c <= 'z')
            out[i] = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// A bound of a TrainNumberRanges record; a field the record does not have counts as
// "none", like 99999.
int rangeBound(std::string_view rec, data::Field f) {
    const std::string_view v = data::trimLeft(data::trimRight(data::field(rec, f)));
    return v.empty() ? data::kNoneNumber5 : data::toNumber(v);
}

// The first and last index to search, cut to the index table.
struct Span {
    int lo, hi;
};
Span searchSpan(const data::TimetableDb& db, Table t, int first, int last) {
    return {std::max(first, 0), std::min(last, db.recordCount(t) - 1)};
}

// The records of an index around a search span: those inside the span read straight when
// the whole span is inside the table and already checked, any other with readRecord's
// checks (the widening of a match may step past the span).
class SpanRecords {
public:
    SpanRecords(const data::TimetableDb& db, Table table, Span span)
        : db_(db), table_(table), span_(span), ready_(db.recordsReady(table, span.lo, span.hi)) {}
    std::string_view operator()(int i) const {
        return ready_ && i >= span_.lo && i <= span_.hi ? db_.readReadyRecord(table_, i) : db_.readRecord(table_, i);
    }

private:
    const data::TimetableDb& db_;
    Table table_;
    Span span_;
    bool ready_;
};

// The order of two texts as std::string_view::compare gives its sign, in a loop over the
// few bytes of an index key rather than a library call.
int compareKeys(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Whether the stop's station is served on the travel date by the train's own rules: the
// first Q or R rule of its station whose dates cover the travel date decides.
bool served(const data::TimetableDb& db, const data::TrainInfo& train, std::string_view stationIndex,
            std::string_view travel) {
    if (train.dayRuleFirst() == data::kNone5) return true;
    const std::string_view stopName = data::stationNameOf(db, stationIndex);
    const int first = std::max(0, data::toNumber(train.dayRuleFirst()));
    const int last = std::min(data::toNumber(train.dayRuleLast()), db.recordCount(Table::RunningDayRules) - 1);
    for (int i = first; i <= last; ++i) {
        const std::string_view rule = db.readRecord(Table::RunningDayRules, i);
        const std::string_view kind = data::field(rule, R::kind);
        if (kind != "Q" && kind != "R") continue;
        if (travel < data::field(rule, R::fromDate) || data::field(rule, R::toDate) < travel) continue;
        if (data::stationNameOf(db, data::field(rule, R::stationIndex)) != stopName) continue;
        return kind == "R";
    }
    return true;
}

} // namespace

Outcome QuerySession::runTrainNumberQuery() {
    // The rows then go through the list refresh, as after every other search: colours,
    // the filters, and no row that never shows (status 0). The search itself only builds
    // and filters them, since the refresh lists every row afresh.
    listingDeferred_ = true;
    const Outcome outcome = searchTrainNumber();
    listingDeferred_ = false;
    if (outcome == Outcome::Ran) refreshList();
    return outcome;
}

Outcome QuerySession::searchTrainNumber() {
    trainNumberText = upperCasedTrimmed(trainNumberText);
    if (trainNumberText.empty()) {
        prompter.inform(queryTexts().trainNumberEmpty);
        return Outcome::Refused;
    }
    queryMode = QueryMode::TrainNumber;

    const SearchTexts& t = searchTexts();
    const std::string& n = trainNumberText;
    if (n.size() > 6) {
        prompter.inform(t.trainNumberMalformed);
        return Outcome::Refused;
    }
    // The bucket digit picks a TrainNumberRanges record: the second character of a
    // prefixed number, the first of a plain one. Anything else has no bucket.
    const char c0 = n[0];
    const char c1 = n.size() > 1 ? n[1] : '\0';
    int bucket = 0;
    bool digitsIndex = true;
    bool digitPartOnly = false;
    if (isLetter(c0)) {
        if (!isDigit(c1)) {
            prompter.inform(t.trainNumberMalformed);
            return Outcome::Refused;
        }
        bucket = c1 - '0';
    } else if (isDigit(c0)) {
        bucket = c0 - '0';
        digitsIndex = n.size() <= 3;
        digitPartOnly = n.size() <= 3;
    } else {
        prompter.inform(t.trainNumberMalformed);
        return Outcome::Refused;
    }
    // 1461 is both a plain number and the digit part of K1461, T1461, ...
    const bool fourDigit = n.size() == 4 && !isLetter(c0);

    const std::string_view ranges = db.readRecord(Table::TrainNumberRanges, bucket);
    numberRangeFirst = rangeBound(ranges, digitsIndex ? NR::digitsFirst : NR::numbersFirst);
    numberRangeLast = rangeBound(ranges, digitsIndex ? NR::digitsLast : NR::numbersLast);
    const bool noRange = numberRangeFirst == data::kNoneNumber5 || numberRangeLast == data::kNoneNumber5;
    if (noRange && !fourDigit) {
        prompter.inform(t.noSuchTrain);
        return Outcome::Refused;
    }

    // A four-digit number without a plain range still starts a new list here, so that
    // its digit pass never adds to the rows of the previous query.
    resultSet.reset();
    resultTable.setRedraw(false);
    resultTable.deleteAllRows();
    // The count follows the list, also when the search stops before listing a row.
    writeResultCount();

    const bool found = !noRange && (digitPartOnly ? lookupTrainDigits() : lookupTrainNumber(digitsIndex));
    if (!found && !fourDigit) {
        resultTable.setRedraw(true);
        prompter.inform(t.noSuchTrain);
        return Outcome::Refused;
    }
    const DateText travel = compactDate(Day{travelDate});
    const Table searched = digitsIndex ? Table::TrainNumbersByDigits : Table::TrainNumbers;

    LastTrainFacts trains(&stationNames_, &trainFacts_);
    auto rowOfTrain = [&](std::string_view indexRecord) {
        if (indexRecord.empty()) return;
        // The train's facts serve its row as well, unless a damaged route starts the row
        // at another train's stop.
        const TrainFacts* train = trains.of(db, data::numberField(indexRecord, kIndexedTrain));
        if (train) buildServedRow(train->train, travel, trains);
    };

    if (found) {
        for (int i = numberRangeFirst; i <= numberRangeLast; ++i) rowOfTrain(db.readRecord(searched, i));
    }
    if (fourDigit) {
        numberRangeFirst = rangeBound(ranges, NR::digitsFirst);
        numberRangeLast = rangeBound(ranges, NR::digitsLast);
        if (numberRangeFirst != data::kNoneNumber5 && numberRangeLast != data::kNoneNumber5 && lookupTrainDigits()) {
            for (int i = numberRangeFirst; i <= numberRangeLast; ++i)
                rowOfTrain(db.readRecord(Table::TrainNumbersByDigits, i));
        }
    }
    writeResultCount();
    return Outcome::Ran;
}

void QuerySession::buildServedRow(const data::TrainInfo& train, std::string_view travel, LastTrainFacts& trains) {
    const RouteSpan route = routeOf(db, train);
    const int first = route.first, last = route.last;

    data::StopInfo departure, arrival;
    bool anyStop = false;
    for (int j = first; j <= last; ++j) {
        const std::string_view stop = routeStop(db, j);
        if (stop.empty()) continue;
        data::parseStop(db, stop, departure);
        anyStop = true;
        if (served(db, train, departure.stationIndex, travel)) break;
    }
    // A train without a readable stop has no row.
    if (!anyStop) return;

    // No served stop at all: the row ends where it starts, at the train's last stop. The
    // last stop is parsed straight into the arrival; an earlier one only when served.
    bool lastStopSeen = false;
    data::StopInfo scratch;
    for (int j = last; j >= first; --j) {
        const std::string_view stop = routeStop(db, j);
        if (stop.empty()) continue;
        if (!lastStopSeen) {
            data::parseStop(db, stop, arrival);
            lastStopSeen = true;
            if (served(db, train, arrival.stationIndex, travel)) break;
            continue;
        }
        data::parseStop(db, stop, scratch);
        if (served(db, train, scratch.stationIndex, travel)) {
            arrival = scratch;
            break;
        }
    }
    // Last: reading another train's facts into `trains` would change `train`.
    buildRowOfStops(departure, arrival, trains);
}

bool QuerySession::lookupTrainNumber(bool digitsIndex) {
    const Table table = digitsIndex ? Table::TrainNumbersByDigits : Table::TrainNumbers;
    const std::size_t p = digitsIndex ? 1 : 0;

    // A final letter selects among the trains found; it is not part of the key.
    std::string_view searched = trainNumberText;
    if (!searched.empty() && !isDigit(searched.back())) searched.remove_suffix(1);
    char keyBytes[5] = {' ', ' ', ' ', ' ', ' '};
    std::copy_n(searched.begin(), std::min<std::size_t>(searched.size(), 5), keyBytes);
    const std::string_view key(keyBytes, 5);

    Span span = searchSpan(db, table, numberRangeFirst, numberRangeLast);
    const SpanRecords records(db, table, span);
    auto keyMatches = [&](std::string_view numberKey) { return data::compareNoCase(key, numberKey) == 0; };
    auto matches = [&](int i) { return keyMatches(data::field(records(i), kNumberKey)); };
    int mid = -1;
    while (span.lo <= span.hi) {
        const int m = span.lo + (span.hi - span.lo) / 2;
        // One read of the record serves both the match and the order.
        const std::string_view rec = data::field(records(m), kNumberKey);
        if (keyMatches(rec)) {
            mid = m;
            break;
        }
        const int c = compareKeys(key.substr(p), rec.substr(std::min(p, rec.size())));
        const bool keyGreater = c != 0 ? c > 0 : p == 1 && !rec.empty() && key.substr(0, 1) > rec.substr(0, 1);
        if (keyGreater)
            span.lo = m + 1;
        else
            span.hi = m - 1;
    }
    if (mid < 0) return false;

    int first = mid, last = mid;
    while (first > 0 && matches(first - 1)) --first;
    while (last < db.recordCount(table) - 1 && matches(last + 1)) ++last;
    numberRangeFirst = first;
    numberRangeLast = last;

    // K1461B: only the second of the trains numbered K1461 (none when there is one).
    const char suffix = trainNumberText.empty() ? '\0' : trainNumberText.back();
    if (suffix >= 'A' && suffix <= 'E') {
        numberRangeFirst += suffix - 'A';
        if (numberRangeLast > numberRangeFirst) numberRangeLast = numberRangeFirst;
    }
    return true;
}

bool QuerySession::lookupTrainDigits() {
    trainNumberText.append(4, ' ');
    trainNumberText.resize(4);
    const std::string_view key = trainNumberText;
    const Table table = Table::TrainNumbersByDigits;
    Span span = searchSpan(db, table, numberRangeFirst, numberRangeLast);
    const SpanRecords records(db, table, span);
    auto compareAt = [&](int i) { return compareKeys(key, data::field(records(i), kDigitPart)); };

    int mid = -1;
    while (span.lo <= span.hi) {
        const int m = span.lo + (span.hi - span.lo) / 2;
        const int c = compareAt(m);
        if (c == 0) {
            mid = m;
            break;
        }
        if (c > 0)
            span.lo = m + 1;
        else
            span.hi = m - 1;
    }
    if (mid < 0) return false;
    int first = mid, last = mid;
    while (first > 0 && compareAt(first - 1) == 0) --first;
    while (last < db.recordCount(table) - 1 && compareAt(last + 1) == 0) ++last;
    numberRangeFirst = first;
    numberRangeLast = last;
    return true;
}

} // namespace mocheng::query
