#pragma once
// One train segment of a result: from one stop of a train to a later stop of the same
// train. Rows keep everything later steps need (filters, colours, detail, fares, export),
// so a list refresh looks nothing up again. A row holds numbers and views into the data
// file (which lives as long as its TimetableDb); the texts the list, the export and the
// JSON show are written from them when asked (query/row_text.h). All texts are GB2312.
// The ends, the distance and the fares are the fare engine's part of the row.

#include "base/dates.h"
#include "data/record.h"
#include "fare/fare_row.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mocheng::query {

// A clock time as the list shows it, HH:MM, kept as its characters: the hours and the
// minutes as a record or a rule holds them, two each (fewer where a damaged record ends
// early), so any text a record holds is shown as it is.
class RowTime {
public:
    RowTime() = default;
    // A record's HHMM: its first two characters and its last two.
    static RowTime ofRecord(std::string_view hhmm) {
        if (hhmm.size() == 4) { // a whole field
            RowTime t;
            t.hourCount_ = 2;
            t.minuteCount_ = 2;
            for (std::size_t i = 0; i < 4; ++i) t.chars_[i] = hhmm[i];
            return t;
        }
        return of(hhmm.substr(0, 2), hhmm.size() >= 2 ? hhmm.substr(hhmm.size() - 2) : hhmm);
    }
    // A rule's hours and minutes fields, each of up to two characters.
    static RowTime of(std::string_view hours, std::string_view minutes) {
        RowTime t;
        t.hourCount_ = static_cast<std::uint8_t>(std::min<std::size_t>(hours.size(), 2));
        t.minuteCount_ = static_cast<std::uint8_t>(std::min<std::size_t>(minutes.size(), 2));
        for (std::size_t i = 0; i < t.hourCount_; ++i) t.chars_[i] = hours[i];
        for (std::size_t i = 0; i < t.minuteCount_; ++i) t.chars_[t.hourCount_ + i] = minutes[i];
        return t;
    }
    // 0 <= minutesOfDay < 1440.
    static RowTime ofMinutes(int minutesOfDay) {
        const char c[4] = {char('0' + minutesOfDay / 600), char('0' + minutesOfDay / 60 % 10),
                           char('0' + minutesOfDay % 60 / 10), char('0' + minutesOfDay % 10)};
        return of({c, 2}, {c + 2, 2});
    }

    std::string_view hours() const { return {chars_.data(), hourCount_}; }
    std::string_view minutes() const { return {chars_.data() + hourCount_, minuteCount_}; }

    // The two numbers the HH:MM text reads as: the number at its start (characters 0 and
    // 1) and the number at character 3 (3 and 4), as a duration is recomputed from it.
    int hoursValue() const { return data::toNumber(hours()); }
    int minutesValue() const {
        // The minutes' characters from text position 3 on: hourCount + 1 of them come before.
        const std::size_t from = 3 - std::min<std::size_t>(3, hourCount_ + 1u);
        return from < minuteCount_ ? data::toNumber(minutes().substr(from)) : 0;
    }
    // Minutes after midnight when the text is two digits, ":" and two digits.
    std::optional<int> clock() const {
        if (hourCount_ != 2 || minuteCount_ != 2) return std::nullopt;
        for (char c : chars_)
            if (c < '0' || c > '9') return std::nullopt;
        return ((chars_[0] - '0') * 10 + (chars_[1] - '0')) * 60 + (chars_[2] - '0') * 10 + (chars_[3] - '0');
    }

    friend bool operator==(const RowTime& a, const RowTime& b) {
        return a.hours() == b.hours() && a.minutes() == b.minutes();
    }

private:
    std::array<char, 4> chars_{};
    std::uint8_t hourCount_ = 0;
    std::uint8_t minuteCount_ = 0;
};

// The remark column (备注) as what it is made of.
struct RowRemark {
    enum class Kind : std::uint8_t {
        None,
        RunsFrom,         // "<date dotted>开行": valid only from a later date
        NotDaily,         // "非每日开行"
        EveryOtherDayOff, // "隔日开，今日停"
        EveryOtherDayOn,  // "隔日开，今日开"
        Weekly,           // "周<the days it runs>开行"
        ResumesOn,        // "<date yyyymmdd>开行": suspended until the day before
        SuspendedToday,   // "今日停运"
        TimetableChange,  // "<quoted dotted>调图"
    };
    Kind kind = Kind::None;
    base::Day date{};          // RunsFrom, ResumesOn
    std::string_view quoted;   // TimetableChange: a yyyymmdd text of the data file
    int firstWeekday = 0;      // Weekly: the weekday number (weekdayName) of cycle day 0
    std::uint8_t weekDays = 0; // Weekly: bit d set when cycle day d runs

    friend bool operator==(const RowRemark&, const RowRemark&) = default;
};

struct ResultRow : fare::FareRow {
    // Views into the data file.
    std::string_view fullTrainNumber; // hidden column 全车次
    std::string_view shownNumber;     // 车次 without its leading blank
    std::string_view stopTrainNumber; // number borne at the departure stop
    std::string_view className;       // 列车等级: a static text or the train's class code
    std::string_view originStation;
    std::string_view terminalStation; // 始发-终到 is both, the terminal without a final "　"
    std::string_view trainIndex;      // five-digit text of the departure stop
    std::string_view validFrom;
    std::string_view validTo;
    std::string_view dayRuleFirst;
    std::string_view dayRuleLast;
    std::string_view fromDay; // one-digit day numbers of the two stops
    std::string_view toDay;

    // The all-fares list numbers its rows after the first: 车次 and the route empty, the
    // number in the class column.
    std::optional<int> listNumber;

    RowTime departTime;      // 发时
    RowTime arriveTime;      // 到时
    RowTime sortTime;        // hidden column 排序: a time as the row was built
    int durationMinutes = 0; // 历时
    int highlight = 0;       // 1: drawn in blue
    int runStatus = 0;       // 0 not valid, 1 runs, 2 starts later, 3 not by cycle, 4 suspended
    RowRemark remark;        // 备注
    // The session's stamp of the travel date, mode and rows the dated rules were last
    // applied for, taken off when anything else writes what they write (0: none).
    std::uint32_t dayRulesStamp = 0;
};

} // namespace mocheng::query
