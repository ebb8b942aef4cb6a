/*
 * Adjusts one result row to the travel date by walking its span of running-day rules in table
 * order. A suspension that applies writes the remark and ends the walk, while the other kinds
 * change times or run status, or settle a question for the rules after them. Local flags carry
 * what is settled, so an earlier rule takes precedence over a later one and the order of the
 * records matters.
 */
#include "data/record.h"
#include "query/calendar.h"
#include "query/running_days.h"

#include <algorithm>

namespace mocheng::query {
namespace {

namespace R = data::RunningDayRulesLayout;

// Both ends count. Comparing as text gives date order because the dates are eight digits,
// yyyymmdd.
bool within(std::string_view from, std::string_view date, std::string_view to) { return from <= date && date <= to; }

// Day r of the rule's cycle, counted from its fromDate to `date`, is marked.
bool ruleDayMarked(std::string_view rule, Day date) {
    const std::optional<Day> from = parseRuleDate(data::field(rule, R::fromDate));
    if (!from) return false;
    const int cycle = cycleLength(data::numberField(rule, R::ruleCycleDays));
    const long long d = daysBetween(*from, date);
    // A date before the cycle starts has no place in it, and the remainder below would be
    // negative.
    if (d < 0) return false;
    // The position counts from 0: nine days after fromDate in a cycle of 4 is position 9 % 4 = 1.
    return cycleDayMarked(cycle, data::field(rule, R::ruleDayPattern), d % cycle);
}

RowTime ruleTime(std::string_view rule, data::Field hours, data::Field minutes) {
    return RowTime::of(data::field(rule, hours), data::field(rule, minutes));
}

} // namespace

void recomputeDuration(ResultRow& row) {
    // The day numbers carry a trip past midnight: 22:30 on day 0 to 06:15 on day 1 gives (24 + 6 -
    // 22) * 60 + 15 - 30 = 465 minutes.
    const long long days = data::toNumber(row.toDay) - data::toNumber(row.fromDay);
    const RowTime &dep = row.departTime, &arr = row.arriveTime;
    row.durationMinutes = static_cast<int>((days * 24 + arr.hoursValue() - dep.hoursValue()) * 60 + arr.minutesValue() -
                                           dep.minutesValue());
}

void applyDayRules(const data::TimetableDb& db, ResultRow& row, std::chrono::year_month_day travelDate,
                   QueryMode queryMode) {
    if (!hasDayRules(row) || row.runStatus == 0 || row.runStatus == 2) return;
    const int fromDay = data::toNumber(row.fromDay);
    const Day travel{travelDate};
    // fromDay is how many days after the train's start it reaches the boarding stop. Travelling on
    // the 10th with fromDay 1 and toDay 2, the train started on the 9th and arrives on the 11th.
    const Day originDate = travel - std::chrono::days{fromDay};
    const Day arrivalDate = originDate + std::chrono::days{data::toNumber(row.toDay)};
    const DateText travelText = compactDate(travel);
    const DateText originText = compactDate(originDate);
    const DateText arrivalText = compactDate(arrivalDate);

    bool activated = false, decided = false;
    bool timeDepDone = false, timeArrDone = false;
    bool stopDepDone = false, stopArrDone = false;

    // Clamped to the table, so a range reaching outside it reads no record there.
    const int first = std::max(0, data::toNumber(row.dayRuleFirst));
    const int last = std::min(data::toNumber(row.dayRuleLast), db.recordCount(data::Table::RunningDayRules) - 1);
    for (int i = first; i <= last; ++i) {
        const std::string_view rule = db.readRecord(data::Table::RunningDayRules, i);
        if (rule.empty()) continue;
        const std::string_view from = data::field(rule, R::fromDate);
        const std::string_view to = data::field(rule, R::toDate);
        const std::string_view kind = data::field(rule, R::kind);
        // A lambda, so the station name is looked up only once a rule's dates fit.
        const auto ruleStation = [&] { return data::stationNameOf(db, data::field(rule, R::stationIndex)); };

        if (kind == "0") {
            // Suspensions are judged by the day the train starts, not the day of boarding; an
            // earlier "1" rule covering that day overrides them.
            if (decided || !within(from, originText, to)) continue;
            if (cycleLength(data::numberField(rule, R::ruleCycleDays)) == 1) {
                const std::optional<Day> toDate = parseRuleDate(to);
                if (!toDate) continue;
                // The first start after toDate, moved to the boarding stop: toDate the 10th with
                // fromDay 1 gives the 12th.
                const Day resume = *toDate + std::chrono::days{fromDay + 1};
                row.remark = {};
                row.remark.kind = RowRemark::Kind::ResumesOn;
                row.remark.date = resume;
                // Stays 4 unless the month gap is over 6; November to the next January counts as
                // 100 + 1 - 11 = 90, which turns it to 0.
                row.runStatus = 4;
                // Plain subtraction of the two yyyymm numbers, as the rule has always
                // been read: across a year end the difference is large.
                if (yearMonthNumber(resume) - yearMonthNumber(originDate) > 6) row.runStatus = 0;
                return;
            }
            if (ruleDayMarked(rule, originDate)) {
                row.remark = {};
                row.remark.kind = RowRemark::Kind::SuspendedToday;
                row.runStatus = 4;
                return;
            }
        } else if (kind == "1") {
            if (!activated && within(from, originText, to)) activated = decided = true;
        } else if (kind == "P") {
            if (timeDepDone && timeArrDone) continue;
            // Each end takes its time from the first rule that fits, the departure tested on the
            // boarding date and the arrival on the arrival date.
            if (within(from, travelText, to) && !timeDepDone && ruleStation() == row.fromStation &&
                ruleDayMarked(rule, travel)) {
                timeDepDone = true;
                row.departTime = ruleTime(rule, R::ruleDepartHours, R::ruleDepartMinutes);
            }
            if (within(from, arrivalText, to) && !timeArrDone && ruleStation() == row.toStation &&
                ruleDayMarked(rule, arrivalDate)) {
                timeArrDone = true;
                row.arriveTime = ruleTime(rule, R::ruleArriveHours, R::ruleArriveMinutes);
            }
            // Must follow both time changes, since the duration is derived from them.
            recomputeDuration(row);
        } else if (kind == "Q") {
            if (queryMode == QueryMode::TrainNumber || (stopDepDone && stopArrDone)) continue;
            if (within(from, travelText, to) && !stopDepDone && ruleStation() == row.fromStation &&
                ruleDayMarked(rule, travel)) {
                stopDepDone = true;
                row.runStatus = 0;
            }
            if (within(from, arrivalText, to) && !stopArrDone && ruleStation() == row.toStation &&
                ruleDayMarked(rule, arrivalDate)) {
                stopArrDone = true;
                row.runStatus = 0;
            }
        } else if (kind == "R") {
            // Changes nothing in the row itself: marking an end as done keeps later "Q" rules from
            // setting runStatus to 0 for it.
            if ((stopDepDone && stopArrDone) || !within(from, travelText, to)) continue;
            const std::string_view station = ruleStation();
            if (station == row.fromStation && !stopDepDone) stopDepDone = true;
            if (station == row.toStation && !stopArrDone) stopArrDone = true;
        }
    }
}

} // namespace mocheng::query
