#pragma once
// Whether a train runs on the travel date: validity dates and the running cycle when a
// row is built; the dated rules (suspension, time changes, stop changes) when it is
// filtered; and the pairing of two versions of one train around a timetable change.

#include "data/records.h"
#include "data/timetable_db.h"
#include "query/calendar.h"
#include "query/query_mode.h"
#include "query/result_row.h"
#include "query/result_set.h"
#include "query/row_text.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mocheng::query {

// Base-2 digits of a decimal text, most significant first ("0" for 0), "0"-padded to a
// multiple of four: "5" -> "0101".
std::string bitPattern(std::string_view decimal);

// The last `period` characters of thirty "0"s followed by bitPattern(pattern) (the whole
// text when it is shorter).
std::string cycleMask(int period, std::string_view pattern);

// Whether day r (0 <= r < period) of the cycle is marked: bit r of the pattern's number.
// For every period that the mask text covers this is the mask's character at
// period - r - 1; longer periods, which the mask cannot hold, read their high days as
// unmarked instead of outside the text.
bool cycleDayMarked(int period, std::string_view pattern, long long r);

// Chinese weekday character for n: by n mod 7, 1 日, 2 一, ... 6 五, 0 六.
std::string_view weekdayName(int n);

// A cycle length read from the data; 0 or less (blank) counts as daily.
inline int cycleLength(int days) { return days < 1 ? 1 : days; }

// The train's part of its running days, the same for every row of it: the first day of
// its validity and its cycle.
struct TrainDays {
    std::optional<Day> validFrom; // none: validFrom is not a date and the train never runs
    int cycle = 1;                // cycleLength of the train's cycle
    long long pattern = 0;        // the dayPattern's number
    // validFrom and validTo as the numbers yyyymmdd, for texts of eight digits (which order
    // as those numbers do); -1 for any other text.
    int validFromNumber = -1, validToNumber = -1;
    // Whether day r of the cycle is a running day, as cycleDayMarked.
    bool marked(long long r) const { return r >= 0 && r < cycle && r < 63 && pattern > 0 && ((pattern >> r) & 1); }
};
TrainDays trainDaysOf(const data::TrainInfo& train);

// The travel date's part of the running days, the same for every row of a search: its
// day and the yyyymmdd numbers (-1 outside years 0..9999) of the origin days that the
// departure's day numbers 0..9 give.
struct TravelDay {
    TravelDay(std::chrono::year_month_day travelDate);
    std::chrono::year_month_day date;
    Day day;
    std::array<int, 10> originNumbers;
};

// Row building: sets validFrom, validTo, dayRuleFirst, dayRuleLast, runStatus and remark
// from the train and the travel date (the row's fromDay must be set). A train whose
// validFrom is not a date is never valid (status 0). `days` is trainDaysOf(train).
void evaluateRunningDays(ResultRow& row, const data::TrainInfo& train, const TrainDays& days,
                         const TravelDay& travel);
void evaluateRunningDays(ResultRow& row, const data::TrainInfo& train, std::chrono::year_month_day travelDate);

// Whether the row's train has RunningDayRules for applyDayRules to apply.
inline bool hasDayRules(const ResultRow& row) { return row.dayRuleFirst != data::kNone5; }

// Filtering: applies the train's RunningDayRules to the stored row; may change runStatus,
// remark, departTime, arriveTime and duration. Runs only when the row has rules and its
// status is neither 0 nor 2. A rule whose dates are needed for counting days but are not
// dates is skipped.
void applyDayRules(const data::TimetableDb& db, ResultRow& row, std::chrono::year_month_day travelDate,
                   QueryMode queryMode);

// Duration from the row's HH:MM times and day numbers, without the midnight correction.
void recomputeDuration(ResultRow& row);

// For a row of status 2: the first row of the set with status 1, 3 or 4 and the same
// trainNumber gets the remark "<validFrom dotted>调图" and this row is dropped (false).
bool resolveTimetableChange(ResultSet& set, const ResultRow& row);
// The same, given the indexes (ascending) of the set's rows with the row's trainNumber by
// an index over the set instead of scanning it.
bool resolveTimetableChange(ResultSet& set, const ResultRow& row, std::span<const int> sameNumber);
// The index of the row the second form remarks, -1 when it keeps the row.
int timetableChangeTarget(const ResultSet& set, const ResultRow& row, std::span<const int> sameNumber);

// Two versions of one train next to each other in the set decide which is shown; false
// drops the row, which may also lose its remark. The rows looked at are those with the
// row's fullTrainNumber, fromStation and toStation and its Trains record; the second form
// is given indexes (ascending) by an index over the set instead of scanning it: any that
// include every such row with a twin beside it (twinsAt).
bool pairVersions(const ResultSet& set, ResultRow& row);
bool pairVersions(const ResultSet& set, ResultRow& row, std::span<const int> candidates);

// The pairing's verdict on a row without changing it. The result filter judges a copy of
// the stored row, so a remark cleared there never reaches the stored row: the list, the
// export and the row's data keep the remark the running-day steps wrote (a "…调图" note
// among them).
struct PairingVerdict {
    bool kept = true;
    bool remarkCleared = false; // what the copy would lose
};
PairingVerdict judgeVersions(const ResultSet& set, const ResultRow& row, std::span<const int> candidates);

// resolveTimetableChange matches rows by their number text, keyed by trainNumberKey
// (row_text.h).

// Whether rows i-1 and i of the set are two versions of one train's segment. The pairing
// acts only at a row next to such a twin: the rows of a segment that have none can be left
// out of the rows it is given without changing its verdict.
bool twinsAt(const ResultSet& set, int i);

} // namespace mocheng::query
