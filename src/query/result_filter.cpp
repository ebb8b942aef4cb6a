// The result filter and the list refresh.

#include "data/record.h"
#include "query/display_columns.h"
#include "query/query_session.h"
#include "query/row_text.h"
#include "query/running_days.h"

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

bool QuerySession::filterRow(ResultRow& row) {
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

    // The indexes take in every row built so far; the steps below change none of the
    // fields they are keyed by.
    indexSegments(false);
    if (entryStatus == 2) {
        // It may remark an earlier version's row that is listed already.
        const std::span<const int> sameNumber = sameNumberRows(row);
        holdListedRows(sameNumber);
        // It writes into a row exactly when it drops this one.
        const bool kept = resolveTimetableChange(resultSet, row, sameNumber);
        releaseHeldRows(!kept);
        if (!kept) return false;
    } else {
        applyDayRules(db, row, travelDate, queryMode);
    }
    // The pairing works on the copy: it may drop the row but never clears the stored
    // row's remark.
    if (!judgeVersions(resultSet, row, sameSegmentRows(row)).kept) return false;

    const FilterSettings& f = filters;
    if (f.runningOnly && entryStatus != 1) return false;
    if (f.removeDuplicates && resultTable.hasItemStartingWith(rowText(row, RowField::TrainNumber, numberScratch_),
                                                              rowText(row, RowField::Route, routeScratch_)))
        return false;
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
    return true;
}

void QuerySession::indexSegments(bool rebuild) {
    if (rebuild || segmentsGeneration_ != resultSet.generation() || segmentsCovered_ > resultSet.count()) {
        segmentRows_.clear();
        numberRows_.clear();
        segmentsCovered_ = 0;
        segmentsGeneration_ = resultSet.generation();
    }
    for (int i = segmentsCovered_; i < resultSet.count(); ++i) {
        segmentRows_.add(segmentKey(resultSet.row(i)), i);
        numberRows_.add(trainNumberKey(resultSet.row(i)), i);
    }
    segmentsCovered_ = resultSet.count();
}

std::span<const int> QuerySession::sameSegmentRows(const ResultRow& row) const {
    return segmentRows_.find(segmentKey(row));
}

std::span<const int> QuerySession::sameNumberRows(const ResultRow& row) const {
    return numberRows_.find(trainNumberKey(row));
}

void QuerySession::holdListedRows(std::span<const int> rows) {
    heldItems_.clear();
    for (const int j : rows) {
        if (j < 0 || j > resultSet.lastRowIndex()) continue;
        const int item = resultTable.itemOfRow(j);
        if (item < 0 || resultTable.ownsTexts(item)) continue;
        resultTable.keepTexts(item);
        heldItems_.push_back(item);
    }
}

void QuerySession::releaseHeldRows(bool written) {
    // After a write the held items keep their texts: those of the rows it left alone are
    // their rows' texts anyway, and no later step changes such a row unheld.
    if (!written)
        for (const int item : heldItems_) resultTable.followRow(item);
    heldItems_.clear();
}

void QuerySession::refreshList() {
    if (resultSet.lastRowIndex() < 0) return;
    resultTable.setRedraw(false);
    resultTable.deleteAllRows();
    // Rows may have been changed since they were built; index them afresh.
    indexSegments(true);
    for (int i = 0; i <= resultSet.lastRowIndex(); ++i) {
        ResultRow& row = resultSet.row(i);
        if (!filterRow(row)) continue;
        listRow(row, i);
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
