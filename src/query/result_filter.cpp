// The result filter and the list refresh.

#include "data/record.h"
#include "query/display_columns.h"
#include "query/query_session.h"
#include "query/row_text.h"
#include "query/running_days.h"

#include <algorithm>

namespace mocheng::query {
namespace {

bool aboveNine(char c) { return static_cast<signed char>(c) > '9'; }

// Number test of the combined query (mode 2): T as typed, N as borne at the departure.
bool matchesTypedNumber(std::string_view n, std::string_view t) {
    if (t.size() == 4) return n == t;
    if (!t.empty() && aboveNine(t[0])) return n == t;
    // Digits only: typing 16 finds K16, T16, Z16 ...
    return !n.empty() && aboveNine(n[0]) && n.substr(1) == t;
}

} // namespace

bool QuerySession::filterRow(ResultRow& row) { return filterRow(row, nullptr); }

bool QuerySession::filterRow(ResultRow& row, std::optional<std::uint64_t>* numberKey) {
    // The tests read the row as it came in. The running-day steps write to the stored row
    // but touch only its status, remark, times and duration; of those, the tests below
    // read just the status, and that as it was on entry. The version pairing's change to
    // the copy (a cleared remark) is read by no test, so it is judged, not applied.
    const int entryStatus = row.runStatus;
    if (entryStatus == 0) return false;

    if (queryMode == QueryMode::AllFares) {
        if (!departureText.empty() && departureText != row.fromStation) return false;
        if (!arrivalText.empty() && arrivalText != row.toStation) return false;
        return true;
    }

    if (!runningDaySteps(row, true)) return false;

    // The tests from here on write nothing, so their order changes no verdict: the
    // checkboxes first, the version pairing and the duplicate test, which look at other
    // rows, last.
    const FilterSettings& f = filters;
    if (f.runningOnly && entryStatus != 1) return false;
    if (f.originOnly && row.fromStation != row.originStation) return false;
    if (f.terminalOnly && row.toStation != row.terminalStation) return false;

    // Every number test uses the number the train bears at the departure stop.
    const std::string_view n = data::trimRight(data::trimLeft(row.stopTrainNumber));
    const char first = n.empty() ? '\0' : n.front();
    if (f.multipleUnit || f.highSpeed || f.ordinary) {
        const bool fits = (f.multipleUnit && first == 'D') || (f.highSpeed && (first == 'G' || first == 'C')) ||
                          (f.ordinary && first != 'C' && first != 'G' && first != 'D');
        if (!fits) return false;
    }

    if (f.exactNames) {
        if (queryMode == QueryMode::TransferFirstLeg || queryMode == QueryMode::TransferSecondLeg) {
            if (row.fromStation != departureText && row.toStation != arrivalText) return false;
        } else if (queryMode == QueryMode::TimetableDepartures || queryMode == QueryMode::TimetableArrivals) {
            if (row.fromStation != stationText && row.toStation != stationText) return false;
        } else {
            if (!departureText.empty() && row.fromStation != departureText) return false;
            if (!arrivalText.empty() && row.toStation != arrivalText) {
                const std::string_view a = arrivalText, to = row.toStation;
                const bool withBlank = a.size() == to.size() + 2 && a.substr(0, to.size()) == to &&
                                       a.substr(to.size()) == data::kFullWidthBlank;
                if (!withBlank) return false;
            }
        }
    }

    const bool temporary = first == 'A' || first == 'L';
    if (!f.temporary && temporary) return false;
    if (!f.regular && !temporary) return false;

    if (queryMode == QueryMode::TrainBetweenStations && !matchesTypedNumber(n, data::trimRight(trainNumberText)))
        return false;

    // Direction by the last digit: even up, odd down; a non-digit counts as 0.
    const char lastChar = n.empty() ? '0' : n.back();
    const int digit = lastChar >= '0' && lastChar <= '9' ? lastChar - '0' : 0;
    const bool even = digit % 2 == 0;
    if (!f.up && even) return false;
    if (!f.down && !even) return false;

    // The pairing works on the copy: it may drop the row but never clears the stored
    // row's remark.
    if (!judgeVersions(resultSet, row, pairedRows(row)).kept) return false;
    if (f.removeDuplicates) {
        const std::uint64_t key = trainNumberKey(row);
        if (numberKey) *numberKey = key;
        if (listsDuplicateOf(row, key)) return false;
    }
    return true;
}

// A row built while listing is deferred is filtered again by the refresh, from the first
// row on, before anything reads the list; the verdict here would be thrown away. What the
// refresh does read are the writes of the running-day steps, made in the order the rows
// are built:
// - the dated rules write the row's status, remark and times, and the refresh starts
//   from that status (applying them again would write the same values, as no rule's test
//   reads what a rule writes, so it skips a row stamped with the rows, date and mode they
//   were applied for);
// - the timetable change of a row of status 2 remarks the first row of its number with
//   status 1, 3 or 4 among those built so far (statuses the rules have set by then), and
//   the refresh, which looks at every row, may remark that one again or a later one.
// The rest is pure: the pairing's verdict, the duplicate test (it reads the list, which the
// refresh empties before it lists a row) and the checkbox tests. Holding a listed row is
// for the list's texts, which the refresh makes afresh.
void QuerySession::prepareRow(ResultRow& row) {
    if (row.runStatus == 0 || queryMode == QueryMode::AllFares) return;
    runningDaySteps(row, false);
}

std::uint32_t QuerySession::dayRulesStamp() {
    if (stampedGeneration_ != resultSet.generation() || stampedDate_ != travelDate || stampedMode_ != queryMode) {
        ++dayRulesStamp_;
        stampedGeneration_ = resultSet.generation();
        stampedDate_ = travelDate;
        stampedMode_ = queryMode;
    }
    return dayRulesStamp_;
}

bool QuerySession::runningDaySteps(ResultRow& row, bool holdListed) {
    if (row.runStatus != 2) {
        if (!hasDayRules(row)) return true;
        // Applied already (the search's pass, or an earlier refresh of the same rows).
        const std::uint32_t stamp = dayRulesStamp();
        if (row.dayRulesStamp == stamp) return true;
        applyDayRules(db, row, travelDate, queryMode);
        row.dayRulesStamp = stamp;
        return true;
    }
    // It writes into a row exactly when it drops this one: the row of an earlier version,
    // which may be listed already and goes on showing what it listed.
    const std::span<const int> sameNumber = sameNumberRows(row);
    const int remarked = timetableChangeTarget(resultSet, row, sameNumber);
    if (remarked < 0) return true;
    if (holdListed) holdListedRow(remarked);
    resolveTimetableChange(resultSet, row, std::span<const int>(&remarked, 1));
    // The rules may write another remark over this one.
    resultSet.row(remarked).dayRulesStamp = 0;
    return false;
}

bool QuerySession::listsDuplicateOf(const ResultRow& row, std::uint64_t numberKey) const {
    // The texts compared as the row's fields: sameTrainNumber and sameRoute answer as the
    // texts of columns 0 and 1 compare, trainNumberIs and routeIs as a row's texts compare
    // with given ones.
    struct Duplicate final : ResultTable::PairMatch {
        const ResultSet& set;
        const ResultRow& probe;
        Duplicate(const ResultSet& s, const ResultRow& r) : set(s), probe(r) {}
        bool row(int rowIndex) const override {
            if (rowIndex < 0 || rowIndex > set.lastRowIndex()) return texts({}, {}); // shown empty
            const ResultRow& other = set.row(rowIndex);
            return sameTrainNumber(other, probe) && sameRoute(other, probe);
        }
        bool texts(std::string_view column0, std::string_view column1) const override {
            return trainNumberIs(probe, column0) && routeIs(probe, column1);
        }
    };
    return resultTable.hasItemMatching(numberKey, Duplicate(resultSet, row));
}

std::uint64_t QuerySession::ListedTexts::pairKeyOf(int rowIndex) const {
    if (rowIndex < 0 || rowIndex > set->lastRowIndex()) return ResultTable::pairKey({});
    return trainNumberKey(set->row(rowIndex));
}

namespace {

// The pairing looks at rows of the judged row's own Trains record (and segment) only.
std::uint64_t recordKey(const ResultRow& row) { return mixText(0, row.trainIndex); }

} // namespace

void QuerySession::syncIndexes() {
    if (indexedGeneration_ == resultSet.generation() && twinsCovered_ <= resultSet.count() &&
        numbersCovered_ <= resultSet.count())
        return;
    twinRows_.clear();
    numberRows_.clear();
    twinsCovered_ = numbersCovered_ = 0;
    lastTwinRow_ = -1;
    indexedGeneration_ = resultSet.generation();
}

std::span<const int> QuerySession::pairedRows(const ResultRow& row) {
    syncIndexes();
    for (int i = std::max(twinsCovered_, 1); i < resultSet.count(); ++i) {
        if (!twinsAt(resultSet, i)) continue;
        // In row order, each row once.
        if (lastTwinRow_ != i - 1) twinRows_.add(recordKey(resultSet.row(i - 1)), i - 1);
        twinRows_.add(recordKey(resultSet.row(i)), i);
        lastTwinRow_ = i;
    }
    twinsCovered_ = resultSet.count();
    if (twinRows_.empty()) return {};
    return twinRows_.find(recordKey(row));
}

std::span<const int> QuerySession::sameNumberRows(const ResultRow& row) {
    syncIndexes();
    for (int i = numbersCovered_; i < resultSet.count(); ++i) numberRows_.add(trainNumberKey(resultSet.row(i)), i);
    numbersCovered_ = resultSet.count();
    return numberRows_.find(trainNumberKey(row));
}

void QuerySession::holdListedRow(int rowIndex) {
    // The timetable change writes the remark alone.
    const int item = resultTable.itemOfRow(rowIndex);
    if (item >= 0) resultTable.keepText(item, kRemarkColumn);
}

void QuerySession::refreshList() {
    if (resultSet.lastRowIndex() < 0) return;
    resultTable.setRedraw(false);
    resultTable.deleteAllRows();
    for (int i = 0; i <= resultSet.lastRowIndex(); ++i) {
        ResultRow& row = resultSet.row(i);
        std::optional<std::uint64_t> numberKey;
        if (!filterRow(row, &numberKey)) continue;
        lastListIndex = numberKey ? resultTable.appendRowOf(i, *numberKey) : resultTable.appendRowOf(i);
        const RowColours c = rowColours(row);
        resultTable.setRowColours(lastListIndex, kColouredColumns, c.text, c.back);
    }
    // Departures and arrivals (or the two transfer legs) interleave by their time.
    if (queryMode == QueryMode::TransferSecondLeg || queryMode == QueryMode::TimetableArrivals)
        resultTable.sortBy(kSortKeyColumn, true);
    writeResultCount();
    resultTable.setRedraw(true);
}

} // namespace mocheng::query
