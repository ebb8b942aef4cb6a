// The sort keys the query page's list makes from its rows' numbers (cellKey) against the
// rule of a header click (compareCells) on the texts the same rows show.
#include "network_builder.h"
#include "query/display_columns.h"
#include "query/result_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace mocheng::query {
namespace {

using testing::g;
using fare::Fare;

// Texts the rows' views point into; they live as long as the test binary.
const std::vector<std::string>& viewTexts() {
    static const std::vector<std::string> texts{"",
                                                "K1",
                                                "G10",
                                                "1003",
                                                "Z70ABCD",
                                                "D12345678",
                                                " K5",
                                                "12",
                                                "007",
                                                "01/02/2026",
                                                "31/12/2025",
                                                g("莆坝"),
                                                g("仁滩北"),
                                                g("北京西南站东"),
                                                g("北京西南站西"),
                                                g("新空快速"),
                                                g("普快"),
                                                g("－"),
                                                std::string("ab\0", 3)};
    return texts;
}

// The variants of each field a row is made of: usual values and those of damaged data
// (odd times, negative or huge numbers, long texts), so that keys and texts meet both.
struct Variants {
    std::vector<RowTime> times{RowTime::ofMinutes(0),   RowTime::ofMinutes(1),    RowTime::ofMinutes(510),
                               RowTime::ofMinutes(599), RowTime::ofMinutes(600),  RowTime::ofMinutes(1439),
                               RowTime::of("99", "99"), RowTime::of("8", "30"),   RowTime::of("08", "3"),
                               RowTime::of("", ""),     RowTime::of("0 ", "30"),  RowTime::of("1a", "00"),
                               RowTime::of("-1", "00"), RowTime::ofRecord("12"),   RowTime::of("01", "60"),
                               RowTime::of("01", "99"), RowTime::ofMinutes(120),  RowTime::ofMinutes(119)};
    std::vector<long long> durations{0, 1, 59, 60, 545, 5999, 6000, 6061, 100000, -1, -5, -61, -6000};
    std::vector<int> distances{0, 7, 95, 120, 2640, 99'999'999, 100'000'000, -3, -120};
    std::vector<Fare> fares{Fare{},
                            fare::noFare(),
                            fare::shownFare(0),
                            fare::shownFare(150),
                            fare::shownFare(120),
                            fare::shownFare(125),
                            fare::shownFare(1855),
                            fare::shownFare(185),
                            fare::shownFare(1200),
                            fare::oneDecimalFare(880),
                            fare::oneDecimalFare(0),
                            fare::oneDecimalFare(120),
                            fare::shownFare(-125),
                            fare::shownFare(-5),
                            fare::shownFare(-120),
                            fare::shownFare(999'999'990),
                            fare::shownFare(1'000'000'000),
                            fare::shownFare(123'456'785),
                            fare::shownFare(9'999'995)};
    std::vector<std::optional<int>> listNumbers{std::nullopt, std::nullopt, std::nullopt, 1, 2, 10, -1, 100'000'000};
    std::vector<RowRemark::Kind> remarks{RowRemark::Kind::None, RowRemark::Kind::None, RowRemark::Kind::NotDaily,
                                         RowRemark::Kind::EveryOtherDayOff};
};

template <class T> const T& pick(const std::vector<T>& v, std::mt19937& random) { return v[random() % v.size()]; }

ResultRow randomRow(const Variants& v, std::mt19937& random) {
    const auto& views = viewTexts();
    ResultRow r;
    r.fullTrainNumber = pick(views, random);
    r.shownNumber = pick(views, random);
    r.className = pick(views, random);
    r.originStation = pick(views, random);
    r.terminalStation = pick(views, random);
    r.fromStation = pick(views, random);
    r.toStation = pick(views, random);
    r.listNumber = pick(v.listNumbers, random);
    r.departTime = pick(v.times, random);
    r.arriveTime = pick(v.times, random);
    r.sortTime = pick(v.times, random);
    r.durationMinutes = static_cast<int>(pick(v.durations, random));
    r.distance = pick(v.distances, random);
    fare::FareSet fares;
    fares.hardSeat = pick(v.fares, random);
    fares.softSeat = pick(v.fares, random);
    fares.secondClass = pick(v.fares, random);
    fares.firstClass = pick(v.fares, random);
    for (Fare& f : fares.hardBerths) f = pick(v.fares, random);
    for (Fare& f : fares.softBerths) f = pick(v.fares, random);
    fares.hardSleeper = random() % 2 == 0;
    fares.softSleeper = random() % 3 == 0;
    r.setFares(fares);
    r.remark.kind = pick(v.remarks, random);
    return r;
}

// Rows whose fields are each the first of a few usual values, so that whole columns take
// the key paths of one kind (times all "HH:MM", fares all whole, and so on).
ResultRow usualRow(std::mt19937& random) {
    const auto& views = viewTexts();
    ResultRow r;
    r.fullTrainNumber = views[1 + random() % 3];
    r.shownNumber = views[1 + random() % 3];
    r.className = views[15 + random() % 2];
    r.originStation = views[11 + random() % 2];
    r.terminalStation = views[11 + random() % 2];
    r.fromStation = views[11 + random() % 4];
    r.toStation = views[11 + random() % 4];
    r.departTime = RowTime::ofMinutes(static_cast<int>(random() % 1440));
    r.arriveTime = RowTime::ofMinutes(static_cast<int>(random() % 1440));
    r.sortTime = RowTime::ofMinutes(static_cast<int>(random() % 30) * 48);
    r.durationMinutes = static_cast<int>(random() % 8000);
    r.distance = static_cast<int>(random() % 3000);
    fare::FareSet fares;
    fares.hardSeat = fare::shownFare(static_cast<fare::Tenths>(random() % 40) * 10);
    fares.softSeat = fare::shownFare(static_cast<fare::Tenths>(random() % 400) * 5);
    fares.secondClass = fare::noFare();
    fares.firstClass = random() % 2 ? fare::noFare() : fare::oneDecimalFare(static_cast<fare::Tenths>(random() % 999));
    r.setFares(fares);
    return r;
}

std::string textOf(const ResultRow& r, int column) {
    std::string scratch;
    return std::string(cellText(r, column, scratch));
}

// The key the sort holds for a cell whose text is `text`: the row's where it gives one,
// else the text's (a view of `text`); the date, which the sort reads only in a column
// holding a date, from the text.
SortKey sortedKey(const ResultRow& r, int column, const std::string& text) {
    SortKey key;
    if (!cellKey(r, column, key)) return ResultTable::sortKeyOf(text);
    key.date = ResultTable::sortKeyOf(text).date;
    return key;
}

std::vector<ResultRow> pool() {
    std::vector<ResultRow> rows;
    std::mt19937 random(3);
    const Variants v;
    for (int i = 0; i < 60; ++i) rows.push_back(randomRow(v, random));
    for (int i = 0; i < 20; ++i) rows.push_back(usualRow(random));
    // Every variant of each number field at least once, beside the random ones.
    for (std::size_t i = 0; i < v.fares.size(); ++i) {
        ResultRow r = rows[i];
        fare::FareSet fares = r.fares();
        fares.hardSeat = fares.firstClass = v.fares[i];
        r.setFares(fares);
        r.departTime = v.times[i % v.times.size()];
        r.durationMinutes = static_cast<int>(v.durations[i % v.durations.size()]);
        r.distance = v.distances[i % v.distances.size()];
        rows.push_back(r);
    }
    return rows;
}

TEST(CellKeys, RowKeysAreTheKeysOfTheirTextsAndOrderEveryPairAsTheTexts) {
    const std::vector<ResultRow> rows = pool();
    for (int column = 0; column < kResultColumnCount; ++column) {
        bool anyKey = false;
        for (const ResultRow& r : rows) {
            SortKey key;
            if (!cellKey(r, column, key)) continue;
            anyKey = true;
            const std::string text = textOf(r, column);
            const SortKey want = ResultTable::sortKeyOf(text);
            EXPECT_EQ(key.kind, want.kind) << "column " << column << " [" << text << "]";
            EXPECT_EQ(key.size, want.size) << "column " << column << " [" << text << "]";
            EXPECT_EQ(key.prefix, want.prefix) << "column " << column << " [" << text << "]";
            EXPECT_EQ(key.number, want.number) << "column " << column << " [" << text << "]";
            if (key.size > 8) {
                EXPECT_EQ(key.text, text) << "column " << column;
            }
        }
        // Columns whose every text is written or a view have row keys for some rows.
        if (column != 13 && column != 14) {
            EXPECT_TRUE(anyKey) << "column " << column;
        }
        std::vector<std::string> texts;
        for (const ResultRow& r : rows) texts.push_back(textOf(r, column));
        std::vector<SortKey> keys;
        for (std::size_t i = 0; i < rows.size(); ++i) keys.push_back(sortedKey(rows[i], column, texts[i]));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SortKey& ka = keys[i];
            const std::string& ta = texts[i];
            for (std::size_t j = 0; j < rows.size(); ++j) {
                const SortKey& kb = keys[j];
                const std::string& tb = texts[j];
                EXPECT_EQ(ResultTable::compareKeys(ka, kb), ResultTable::compareCells(ta, tb))
                    << "column " << column << " [" << ta << "] [" << tb << "]";
                if (ka.ranked && kb.ranked) {
                    const int byRank = ka.rank < kb.rank ? -1 : ka.rank > kb.rank ? 1 : 0;
                    EXPECT_EQ(byRank, ResultTable::compareCells(ta, tb))
                        << "column " << column << " [" << ta << "] [" << tb << "]";
                }
            }
        }
    }
}

// The query page's list: items standing for rows, texts and keys asked of the rows.
struct Rows final : RowTexts {
    std::vector<ResultRow> rows;
    std::string_view cellText(int row, int column, std::string& scratch) const override {
        return query::cellText(rows[static_cast<std::size_t>(row)], column, scratch);
    }
    void cellKeys(std::span<const int> which, int column, std::span<SortKey> keys,
                  std::span<std::uint8_t> made) const override {
        const auto rowOf = [this](int i) { return i >= 0 ? &rows[static_cast<std::size_t>(i)] : nullptr; };
        query::cellKeys(rowOf, which, column, keys, made);
    }
};

std::string columnSpec() {
    std::string spec;
    for (int c = 0; c < kResultColumnCount; ++c) spec += "c" + std::to_string(c) + ",10;";
    return spec;
}

// Lists of rows drawn from the pool with repeats (ties, and rows equal in every column),
// each sorted by every column in both directions, each sort starting from the order the
// one before left: a row-backed list, some of whose items keep their texts, must give
// the order at every position that a list owning the same texts gives (which sorts by the
// texts alone). Some items keep all their texts, others one of them.
TEST(CellKeys, RowBackedListsSortAsListsOfTheirTexts) {
    const std::vector<ResultRow> all = pool();
    const std::vector<ResultRow> usual(all.begin() + 60, all.begin() + 80);
    std::mt19937 random(9);
    for (int round = 0; round < 12; ++round) {
        const std::vector<ResultRow>& from = round % 3 == 0 ? all : usual;
        Rows source;
        ResultTable list, twin;
        ASSERT_TRUE(list.declareColumns(columnSpec()));
        ASSERT_TRUE(twin.declareColumns(columnSpec()));
        list.bindRows(&source);
        const int count = 2 + static_cast<int>(random() % 200);
        for (int i = 0; i < count; ++i) source.rows.push_back(from[random() % from.size()]);
        std::array<std::string, kResultColumnCount> scratch;
        for (int i = 0; i < count; ++i) {
            const auto texts = displayColumns(source.rows[static_cast<std::size_t>(i)], scratch);
            ASSERT_EQ(twin.appendRow(texts, i), i);
            ASSERT_EQ(list.appendRowOf(i), i);
        }
        if (round % 2 == 1)
            for (int i = 0; i < count; i += 7) list.keepTexts(i);
        // Items keeping the one text their row then changes.
        for (int i = 3; i < count; i += 5) {
            const int column = i % 2 == 0 ? 15 : 4;
            list.keepText(i, column);
            ResultRow& r = source.rows[static_cast<std::size_t>(i)];
            if (column == 4) r.departTime = RowTime::ofMinutes(r.departTime == RowTime::ofMinutes(7) ? 8 : 7);
            else r.remark.kind = r.remark.kind == RowRemark::Kind::None ? RowRemark::Kind::NotDaily : RowRemark::Kind::None;
            ASSERT_EQ(list.text(i, column), twin.text(i, column));
        }
        for (int sort = 0; sort < 2 * kResultColumnCount; ++sort) {
            const int column = sort % kResultColumnCount;
            const bool ascending = (sort / kResultColumnCount + round) % 2 == 0;
            list.sortBy(column, ascending);
            twin.sortBy(column, ascending);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(list.rowIndexOf(i), twin.rowIndexOf(i))
                    << "round " << round << " column " << column << (ascending ? " ascending" : " descending")
                    << " position " << i;
        }
    }
}

} // namespace
} // namespace mocheng::query
