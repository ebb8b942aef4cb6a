#include "query/calendar.h"
#include "query/row_text.h"
#include "query/running_days.h"

namespace mocheng::query {
namespace {

bool sameSegment(const ResultRow& a, const ResultRow& b) {
    return a.fullTrainNumber == b.fullTrainNumber && a.fromStation == b.fromStation && a.toStation == b.toStation;
}

// The pairing judges a row by its own place in the set. Versions share their number, so a
// match on the segment alone also finds the other version, and the rule meant for that one
// ("the earlier version runs: drop the later") would drop the running version too, and the
// train would vanish from the list on the days it runs.
bool ownRow(const ResultRow& candidate, const ResultRow& row) {
    return sameSegment(candidate, row) && candidate.trainIndex == row.trainIndex;
}

// Two versions of one train (before and after a timetable change) look alike in the list.
// Versions are records of their own: two rows of one Trains record (a train that calls
// twice at both stations) are no versions of each other, or the pairing would drop every
// row of such a train.
bool twins(const ResultRow& a, const ResultRow& b) {
    return sameTrainNumber(a, b) && sameRoute(a, b) && a.fromStation == b.fromStation && a.toStation == b.toStation &&
           a.trainIndex != b.trainIndex;
}

// The row `other` of an earlier version takes the change's remark when it is one.
bool remarkable(const ResultRow& other, const ResultRow& row) {
    const int s = other.runStatus;
    return (s == 1 || s == 3 || s == 4) && sameTrainNumber(other, row);
}

void remarkAsChanged(ResultRow& other, const ResultRow& row) {
    other.remark = {};
    other.remark.kind = RowRemark::Kind::TimetableChange;
    other.remark.quoted = row.validFrom;
}

} // namespace

bool resolveTimetableChange(ResultSet& set, const ResultRow& row) {
    for (int j = 0; j <= set.lastRowIndex(); ++j) {
        if (!remarkable(set.row(j), row)) continue;
        remarkAsChanged(set.row(j), row);
        return false;
    }
    return true;
}

int timetableChangeTarget(const ResultSet& set, const ResultRow& row, std::span<const int> sameNumber) {
    for (int j : sameNumber)
        if (j >= 0 && j <= set.lastRowIndex() && remarkable(set.row(j), row)) return j;
    return -1;
}

bool resolveTimetableChange(ResultSet& set, const ResultRow& row, std::span<const int> sameNumber) {
    const int j = timetableChangeTarget(set, row, sameNumber);
    if (j < 0) return true;
    remarkAsChanged(set.row(j), row);
    return false;
}

namespace {

// Steps 1 and 2 for one row Rj of C's segment; a drop ends the pairing.
void pairAt(const ResultSet& set, PairingVerdict& v, int j) {
    const int last = set.lastRowIndex();
    const ResultRow& rj = set.row(j);
    if (j < last && twins(set.row(j + 1), rj)) {
        const int s = rj.runStatus, n = set.row(j + 1).runStatus;
        if (s != 1 && n != 2) {
            v.kept = false;
            return;
        }
        if (s != n && s != 4) v.remarkCleared = true;
    }
    if (j > 0 && twins(set.row(j - 1), rj)) {
        const int p = set.row(j - 1).runStatus, s = rj.runStatus;
        if (p == 1) {
            v.kept = false;
            return;
        }
        if (p != s && s != 4) v.remarkCleared = true;
    }
}

} // namespace

bool twinsAt(const ResultSet& set, int i) { return i > 0 && i <= set.lastRowIndex() && twins(set.row(i - 1), set.row(i)); }

PairingVerdict judgeVersions(const ResultSet& set, const ResultRow& row, std::span<const int> candidates) {
    PairingVerdict v;
    for (int j : candidates) {
        if (j < 0 || j > set.lastRowIndex() || !ownRow(set.row(j), row)) continue;
        pairAt(set, v, j);
        if (!v.kept) break;
    }
    return v;
}

bool pairVersions(const ResultSet& set, ResultRow& row) {
    PairingVerdict v;
    for (int j = 0; j <= set.lastRowIndex() && v.kept; ++j)
        if (ownRow(set.row(j), row)) pairAt(set, v, j);
    if (v.remarkCleared) row.remark = {};
    return v.kept;
}

bool pairVersions(const ResultSet& set, ResultRow& row, std::span<const int> candidates) {
    const PairingVerdict v = judgeVersions(set, row, candidates);
    if (v.remarkCleared) row.remark = {};
    return v.kept;
}

} // namespace mocheng::query
