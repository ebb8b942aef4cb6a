/*
 * Decides whether a train runs for a given travel date and which remark its row shows. trainDaysOf
 * reads a train's validity and cycle once, TravelDay prepares the dates for one travel date, and
 * evaluateRunningDays joins the two with the row's fromDay, which must be set before the call. It
 * tests the validity period first and the cycle only within it. runStatus ends as 1 when the train
 * runs, 2 before the validity begins, 3 on an unmarked cycle day, and 0 when the start date cannot
 * be read or the validity is over.
 */
#include "query/running_days.h"

#include "data/record.h"
#include "query/calendar.h"
#include "query/query_texts.h"

namespace mocheng::query {

std::string bitPattern(std::string_view decimal) {
    long long value = data::toNumber64(decimal);
    if (value < 0) value = 0;
    std::string bits;
    // Runs at least once, so zero gives "0", padded below to "0000"; "5" gives "101", then "0101".
    do {
        bits.insert(bits.begin(), char('0' + (value & 1)));
        value >>= 1;
    } while (value > 0);
    while (bits.size() % 4 != 0) bits.insert(bits.begin(), '0');
    return bits;
}

std::string cycleMask(int period, std::string_view pattern) {
    // The zeros in front let a short pattern fill a longer period: period 7 and pattern "5" give
    // "0000101".
    const std::string all = std::string(30, '0') + bitPattern(pattern);
    if (period <= 0) return {};
    if (static_cast<std::size_t>(period) >= all.size()) return all;
    return all.substr(all.size() - static_cast<std::size_t>(period));
}

// Tests the same mask without building it: r counts from its right end, so pattern "5" marks days
// 0 and 2. The limit of 63 keeps the shift within the width of the value.
bool cycleDayMarked(int period, std::string_view pattern, long long r) {
    if (r < 0 || r >= period || r >= 63) return false;
    const long long value = data::toNumber64(pattern);
    return value > 0 && ((value >> r) & 1) != 0;
}

// The second modulo brings negative numbers into range: -1 gives 6, and 7 gives 0.
std::string_view weekdayName(int n) { return queryTexts().weekdays[static_cast<std::size_t>(((n % 7) + 7) % 7)]; }

namespace {

int eightDigitNumber(std::string_view s) { return s.size() == 8 ? base::digitsNumber(s) : -1; }

// The yyyymmdd number of a date whose text compactDate writes with eight digits; -1 for
// the others.
int dateNumber(Day d) {
    const std::chrono::year_month_day ymd{d};
    const int y = int(ymd.year());
    if (y < 0 || y > 9999) return -1;
    // The year weighs most, so these numbers sort as their dates do: 20240305 is below 20240401.
    return y * 10000 + static_cast<int>(unsigned(ymd.month())) * 100 + static_cast<int>(unsigned(ymd.day()));
}

} // namespace

TrainDays trainDaysOf(const data::TrainInfo& train) {
    const int cycle = cycleLength(train.cycleDays);
    // A daily train's pattern is never read.
    // The first day is that of validFrom's first eight characters, read once as a number.
    const std::string_view validFrom = train.validFrom();
    const int from = eightDigitNumber(validFrom.substr(0, 8));
    TrainDays days{from >= 0 ? base::ruleDateOf(from) : std::nullopt, cycle,
                   cycle == 1 ? 0 : data::toNumber64(train.dayPattern())};
    // A longer validFrom still yields a start date from its first eight characters, but no number,
    // so evaluateRunningDays compares its full text.
    days.validFromNumber = validFrom.size() == 8 ? from : -1;
    days.validToNumber = eightDigitNumber(train.validTo());
    return days;
}

// Entry n is the date n days before the travel date: for 1 March 2024, entry 1 is 20240229.
TravelDay::TravelDay(std::chrono::year_month_day travelDate) : date(travelDate), day(travelDate) {
    for (std::size_t n = 0; n < originNumbers.size(); ++n)
        originNumbers[n] = dateNumber(day - std::chrono::days{static_cast<int>(n)});
}

void evaluateRunningDays(ResultRow& row, const data::TrainInfo& train, std::chrono::year_month_day travelDate) {
    evaluateRunningDays(row, train, trainDaysOf(train), TravelDay(travelDate));
}

void evaluateRunningDays(ResultRow& row, const data::TrainInfo& train, const TrainDays& days,
                         const TravelDay& travel) {
    using K = RowRemark::Kind;
    row.validFrom = train.validFrom();
    row.validTo = train.validTo();
    row.dayRuleFirst = train.dayRuleFirst();
    row.dayRuleLast = train.dayRuleLast();
    // Row slots are reused and several returns follow, so status and remark are reset first; the
    // weekDays bits below are also added to this empty remark.
    row.runStatus = 0;
    row.remark = {};

    const std::optional<Day>& validFrom = days.validFrom;
    if (!validFrom) return;
    const int fromDay = data::toNumber(row.fromDay);
    // The validity and the cycle count from the day the train leaves its origin: boarding on 2
    // March with fromDay 1 tests 1 March.
    const Day originDate = travel.day - std::chrono::days{fromDay};
    // The origin day's text against the validity texts; as numbers when all three are
    // eight digits, without writing the text.
    int validity = 0; // -1 before validFrom, 0 within, 1 after validTo
    const int origin = fromDay >= 0 && fromDay < static_cast<int>(travel.originNumbers.size())
                           ? travel.originNumbers[static_cast<std::size_t>(fromDay)]
                           : dateNumber(originDate);
    if (origin >= 0 && days.validFromNumber >= 0 && days.validToNumber >= 0) {
        validity = origin < days.validFromNumber ? -1 : origin > days.validToNumber ? 1 : 0;
    } else {
        const DateText text = compactDate(originDate);
        validity = row.validFrom <= text.view() && text.view() <= row.validTo ? 0 : text.view() < row.validFrom ? -1 : 1;
    }

    if (validity == 0) {
        row.runStatus = 1;
    } else if (validity < 0) {
        row.runStatus = 2;
        row.remark.kind = K::RunsFrom;
        // Turned back into a date at this stop: validity from 10 March with fromDay 1 shows 11
        // March.
        row.remark.date = *validFrom + std::chrono::days{fromDay};
        return;
    } else {
        return;
    }

    const int cycle = days.cycle;
    if (cycle == 1) return;
    row.remark.kind = K::NotDaily;
    // The place of the origin day in the cycle: 9 days after validFrom in a cycle of 7 is day 2.
    const long long r = daysBetween(*validFrom, originDate) % cycle;
    if (!days.marked(r)) row.runStatus = 3;
    if (cycle == 2) {
        row.remark.kind = row.runStatus == 3 ? K::EveryOtherDayOff : K::EveryOtherDayOn;
    } else if (cycle == 7) {
        // Mask positions 6..0 are the cycle days 0..6 counted from validFrom's weekday.
        row.remark.kind = K::Weekly;
        // c_encoding gives Sunday 0, so this runs from 1 to 7, and weekdayName wraps 7 to entry 0.
        row.remark.firstWeekday = static_cast<int>(std::chrono::weekday{*validFrom}.c_encoding()) + 1;
        for (int day = 0; day < 7; ++day)
            if (days.marked(day)) row.remark.weekDays |= std::uint8_t(1u << day);
    }
}

} // namespace mocheng::query
