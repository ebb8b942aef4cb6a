#pragma once
// The eighteen columns of the query page's result list, in their order; the last two are
// hidden (width 0): the sort key and the link back to the row. The sort's keys of the
// columns come from the row's numbers where those give the key of the text exactly.

#include "fare/fare_text.h"
#include "query/result_row.h"
#include "query/row_text.h"
#include "query/sort_key.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mocheng::query {

inline constexpr int kResultColumnCount = 18;
inline constexpr int kColouredColumns = 16; // columns 0..15 get the row's colours
inline constexpr int kRemarkColumn = 15;
inline constexpr int kSortKeyColumn = 16;
inline constexpr int kFullTrainNumberColumn = 17;

// The text of one list column of a row, for the view, the export, the print and the sort.
// A text that the row does not hold as it is shown is written into `scratch`, and the view
// returned points there; 0 <= column < kResultColumnCount.
inline std::string_view cellText(const ResultRow& r, int column, std::string& scratch) {
    switch (column) {
    case 0: return rowText(r, RowField::TrainNumber, scratch);
    case 1: return rowText(r, RowField::Route, scratch);
    case 2: return rowText(r, RowField::TrainClass, scratch);
    case 3: return r.fromStation;
    case 4: return rowText(r, RowField::DepartTime, scratch);
    case 5: return r.toStation;
    case 6: return rowText(r, RowField::ArriveTime, scratch);
    case 7: return rowText(r, RowField::Distance, scratch);
    case 8: return rowText(r, RowField::Duration, scratch);
    case 9: return fare::fareText(r.fares(), fare::FareField::HardSeat, scratch);
    case 10: return fare::fareText(r.fares(), fare::FareField::SoftSeat, scratch);
    case 11: return fare::fareText(r.fares(), fare::FareField::SecondClass, scratch);
    case 12: return fare::fareText(r.fares(), fare::FareField::FirstClass, scratch);
    case 13: return fare::fareText(r.fares(), fare::FareField::HardSleeper, scratch);
    case 14: return fare::fareText(r.fares(), fare::FareField::SoftSleeper, scratch);
    case kRemarkColumn: return rowText(r, RowField::Remark, scratch);
    case 16: return rowText(r, RowField::SortKey, scratch);
    case 17: return r.fullTrainNumber;
    default: return {};
    }
}

namespace keys {

// A text the row holds as a view: read as the sort reads any text.
inline bool ofView(std::string_view s, SortKey& key) {
    key = SortKey::ofText(s);
    return true;
}

// "－", the text of no fare.
inline bool ofNoFare(SortKey& key) {
    static const SortKey dash = SortKey::ofText(fare::noFareText());
    key = dash;
    return true;
}

// "HH:MM" of two digits each, the minutes below 60; a time of other characters (damaged
// data) is left to its text.
inline bool ofTime(const RowTime& t, SortKey& key) {
    const std::string_view h = t.hours(), m = t.minutes();
    if (h.size() != 2 || m.size() != 2) return false;
    const unsigned h0 = h[0] - '0', h1 = h[1] - '0', m0 = m[0] - '0', m1 = m[1] - '0';
    if (h0 > 9 || h1 > 9 || m0 > 5 || m1 > 9) return false;
    key = SortKey::ofClock(int(h0), int(h1), int(m0), int(m1));
    return true;
}

// writeDuration's "hh:mm" of a duration that is not negative: the hours' last two digits.
inline bool ofDuration(long long minutes, SortKey& key) {
    if (minutes < 0) return false;
    const int h = static_cast<int>(minutes / 60 % 100), m = static_cast<int>(minutes % 60);
    key = SortKey::ofClock(h / 10, h % 10, m / 10, m % 10);
    return true;
}

// "%d" of a number that is not negative, up to eight digits: all digits, so a number.
inline bool ofWhole(long long v, SortKey& key) {
    if (v < 0 || v > 99'999'999) return false;
    char text[8];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    key = SortKey::ofShort(SortKey::Kind::Number, {text, static_cast<std::size_t>(end - text)}, v);
    return true;
}

// fareText of one amount: "" (unpriced), "－", or an amount of up to eight characters as
// its text reads. Only a whole amount, not negative and not written with its decimal, is
// all digits; any amount reads as its whole yuan, the fraction dropped toward zero.
inline bool ofFare(const fare::Fare& f, SortKey& key) {
    switch (f.form) {
    case fare::FareForm::Unpriced: key = SortKey::empty(); return true;
    case fare::FareForm::NoFare: return ofNoFare(key);
    case fare::FareForm::Shown:
    case fare::FareForm::OneDecimal: break;
    }
    char text[fare::kAmountChars];
    char* const end = text + sizeof text;
    const char* const from = fare::amountBackwards(end, f);
    const std::string_view s(from, static_cast<std::size_t>(end - from));
    if (s.size() > 8) return false;
    const bool digits = f.form == fare::FareForm::Shown && f.tenths >= 0 && f.tenths % 10 == 0;
    key = SortKey::ofShort(digits ? SortKey::Kind::Number : SortKey::Kind::Text, s, f.tenths / 10);
    return true;
}

// A sleeper column: "－" unless it shows its berths, whose joined text is left to itself.
inline bool ofBerths(bool shown, SortKey& key) { return !shown && ofNoFare(key); }

// 车次: a blank, then the number of up to seven characters.
inline bool ofTrainNumber(const ResultRow& r, SortKey& key) {
    if (r.listNumber) {
        key = SortKey::empty();
        return true;
    }
    if (r.shownNumber.size() > 7) return false;
    char text[8] = {' '};
    r.shownNumber.copy(text + 1, 7);
    // A blank is neither a digit nor a date's; the number is read past blanks.
    key = SortKey::ofShort(SortKey::Kind::Text, {text, 1 + r.shownNumber.size()}, data::toNumber64(r.shownNumber));
    return true;
}

} // namespace keys

// Calls `use` with the function that makes the sort key of `column`'s text from a row,
// bool(const ResultRow&, SortKey&) as cellKey below; false, without calling it, for a
// column whose texts only the texts can say.
template <class Use> bool withKeyMaker(int column, Use&& use) {
    using R = const ResultRow&;
    using K = SortKey&;
    switch (column) {
    case 0: return use([](R r, K k) { return keys::ofTrainNumber(r, k); });
    case 1: return use([](R r, K k) { return r.listNumber && (k = SortKey::empty(), true); });
    case 2: return use([](R r, K k) { return r.listNumber ? keys::ofWhole(*r.listNumber, k) : keys::ofView(r.className, k); });
    case 3: return use([](R r, K k) { return keys::ofView(r.fromStation, k); });
    case 4: return use([](R r, K k) { return keys::ofTime(r.departTime, k); });
    case 5: return use([](R r, K k) { return keys::ofView(r.toStation, k); });
    case 6: return use([](R r, K k) { return keys::ofTime(r.arriveTime, k); });
    case 7: return use([](R r, K k) { return keys::ofWhole(r.distance, k); });
    case 8: return use([](R r, K k) { return keys::ofDuration(r.durationMinutes, k); });
    case 9: return use([](R r, K k) { return keys::ofFare(r.fares().hardSeat, k); });
    case 10: return use([](R r, K k) { return keys::ofFare(r.fares().softSeat, k); });
    case 11: return use([](R r, K k) { return keys::ofFare(r.fares().secondClass, k); });
    case 12: return use([](R r, K k) { return keys::ofFare(r.fares().firstClass, k); });
    case 13: return use([](R r, K k) { return keys::ofBerths(r.fares().hardSleeper, k); });
    case 14: return use([](R r, K k) { return keys::ofBerths(r.fares().softSleeper, k); });
    case 15: return use([](R r, K k) { return r.remark.kind == RowRemark::Kind::None && (k = SortKey::empty(), true); });
    case 16: return use([](R r, K k) { return keys::ofTime(r.sortTime, k); });
    case 17: return use([](R r, K k) { return keys::ofView(r.fullTrainNumber, k); });
    default: return false;
    }
}

// The sort key of cellText(r, column) made from the row, where the row's numbers give it
// exactly (ResultTable::compareKeys on it answers as compareCells on the text); false where
// only the text can say (a long or damaged text, a route, a remark, the berths).
inline bool cellKey(const ResultRow& r, int column, SortKey& key) {
    return withKeyMaker(column, [&](auto make) { return make(r, key); });
}

// cellKey of one column for many rows: made[i] = cellKey(*rowOf(rows[i]), column, keys[i]),
// 0 where rowOf gives no row (nullptr) or the column has no key maker.
template <class RowOf>
void cellKeys(RowOf rowOf, std::span<const int> rows, int column, std::span<SortKey> keys,
              std::span<std::uint8_t> made) {
    std::fill(made.begin(), made.end(), std::uint8_t{0});
    withKeyMaker(column, [&](auto make) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (const ResultRow* r = rowOf(rows[i])) made[i] = make(*r, keys[i]);
        return true;
    });
}

// Every column's text, each written into its own scratch where it is written at all.
inline std::array<std::string_view, kResultColumnCount>
displayColumns(const ResultRow& r, std::array<std::string, kResultColumnCount>& scratch) {
    std::array<std::string_view, kResultColumnCount> texts;
    for (int c = 0; c < kResultColumnCount; ++c)
        texts[static_cast<std::size_t>(c)] = cellText(r, c, scratch[static_cast<std::size_t>(c)]);
    return texts;
}

} // namespace mocheng::query
