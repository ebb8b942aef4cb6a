// `mocheng-data check` must name every kind of damage that the damaged-file fuzzer makes:
// each index field of every record type broken in each way the fuzzer breaks it, the
// header's table lengths, and the reasons themselves must stay one printable line.

#include "data/record.h"
#include "data/validate.h"
#include "sample_file.h"
#include "targets/layout_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace mocheng::robustness {
namespace {

using data::Table;

bool isPrintableLine(std::string_view s) {
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

// The problems `mocheng-data check` lists; nullopt when the loader refuses the file.
std::optional<std::vector<data::Problem>> problemsOf(const std::string& image) {
    data::TimetableDb db;
    if (db.loadBytes(image)) return std::nullopt;
    return data::validateTables(db, 1'000'000);
}

bool names(const std::optional<std::vector<data::Problem>>& problems, Table table, long long record) {
    if (!problems) return false;
    for (const auto& p : *problems)
        if (p.table == table && p.record == record) return true;
    return false;
}

// ---- Links --------------------------------------------------------------------------------

enum class Break {
    PastTheEnd,
    Negative,
    Blank,
    NotADigit,
    Nul
};

struct LinkDamage {
    fuzz::FieldSpec spec;
    Break how;
};

std::string nameOf(const LinkDamage& d);
void PrintTo(const LinkDamage& d, std::ostream* os) { *os << nameOf(d); }

std::string nameOf(const LinkDamage& d) {
    static const char* const kHow[] = {"PastTheEnd", "Negative", "Blank", "NotADigit", "Nul"};
    return std::string(data::kTableName[static_cast<int>(d.spec.table)]) + "_at" + std::to_string(d.spec.field.offset) +
           "_" + kHow[static_cast<int>(d.how)];
}

std::vector<LinkDamage> linkDamages() {
    std::vector<LinkDamage> out;
    for (const fuzz::FieldSpec& spec : fuzz::layoutFields())
        if (spec.target)
            for (Break how : {Break::PastTheEnd, Break::Negative, Break::Blank, Break::NotADigit, Break::Nul})
                out.push_back({spec, how});
    return out;
}

bool allDigitsNotNone(std::string_view v) {
    if (v.empty() || v.find_first_not_of("0123456789") != std::string_view::npos) return false;
    return v.find_first_not_of('9') != std::string_view::npos;
}

// The first record whose field is a link in use: digits, not the sentinel, and read by the
// program (an extras index only behind "-", a rule's station only for P, Q and R rules).
int recordInUse(const data::TimetableDb& db, const fuzz::FieldSpec& spec) {
    for (int i = 0; i < db.recordCount(spec.table); ++i) {
        const std::string_view r = db.readRecord(spec.table, i);
        if (!allDigitsNotNone(data::field(r, spec.field))) continue;
        if (spec.table == Table::Trains && spec.field.offset == data::TrainsLayout::extrasIndex.offset &&
            data::field(r, data::TrainsLayout::tariffCode) != "-")
            continue;
        if (spec.table == Table::RunningDayRules &&
            std::string_view("PQR").find(data::field(r, data::RunningDayRulesLayout::kind)) == std::string_view::npos)
            continue;
        return i;
    }
    return -1;
}

class LinkDamageIsReported : public ::testing::TestWithParam<LinkDamage> {};

TEST_P(LinkDamageIsReported, OnTheDamagedRecord) {
    if (sampleImage().empty()) GTEST_SKIP() << "no sample data file in this build";
    const LinkDamage& d = GetParam();
    data::TimetableDb clean;
    ASSERT_FALSE(clean.loadBytes(sampleImage()));
    const int record = recordInUse(clean, d.spec);
    if (record < 0) GTEST_SKIP() << "the sample uses no such link";

    const std::size_t width = d.spec.field.width;
    std::string value(data::field(clean.readRecord(d.spec.table, record), d.spec.field));
    switch (d.how) {
    case Break::PastTheEnd: {
        const std::string n = std::to_string(clean.recordCount(*d.spec.target));
        value = std::string(width - n.size(), '0') + n;
        break;
    }
    case Break::Negative: value = "-" + std::string(width - 2, '0') + "1"; break;
    case Break::Blank: value = std::string(width, ' '); break;
    case Break::NotADigit: value[width / 2] = 'x'; break;
    case Break::Nul: value[0] = '\0'; break;
    }
    std::string image = sampleImage();
    patchField(image, d.spec.table, record, d.spec.field, value);
    const auto problems = problemsOf(image);
    EXPECT_TRUE(names(problems, d.spec.table, record))
        << "record " << record << " with \"" << value << "\": " << (problems ? problems->size() : 0)
        << " problems, none on it";
}

INSTANTIATE_TEST_SUITE_P(EveryLink, LinkDamageIsReported, ::testing::ValuesIn(linkDamages()),
                         [](const auto& info) { return nameOf(info.param); });

// A range that stays inside its table but takes in other trains' entries (the fuzzer's
// widened route, which made 所有票价 pair the stops of two trains).
TEST(RangeDamage, ARouteWidenedOverOtherTrainsIsReported) {
    if (sampleImage().empty()) GTEST_SKIP() << "no sample data file in this build";
    data::TimetableDb clean;
    ASSERT_FALSE(clean.loadBytes(sampleImage()));
    const std::string last = std::to_string(clean.recordCount(Table::TrainRoutes) - 1);
    std::string image = sampleImage();
    patchField(image, Table::Trains, 0, data::TrainsLayout::routeLast,
               std::string(data::TrainsLayout::routeLast.width - last.size(), '0') + last);
    const auto problems = problemsOf(image);
    ASSERT_TRUE(problems);
    bool named = false;
    for (const auto& p : *problems)
        named = named || (p.table == Table::TrainRoutes && p.reason.find("another train") != std::string::npos);
    EXPECT_TRUE(named);
}

// ---- Header lengths -------------------------------------------------------------------------

// A length that drops records or empties a table shifts every later table (or leaves links
// pointing past the end): the file is refused or the check finds broken links.
TEST(LengthDamage, EveryTableLengthThatShiftsOrEmptiesATableIsReported) {
    if (sampleImage().empty()) GTEST_SKIP() << "no sample data file in this build";
    data::TimetableDb clean;
    ASSERT_FALSE(clean.loadBytes(sampleImage()));
    for (int t = 0; t < data::kTableCount; ++t) {
        const Table table = static_cast<Table>(t);
        const int length = clean.declaredLength(table);
        if (length <= 0) continue; // already empty: any length of zero or less is the same file
        for (int damaged : {length - 1, -length - 1}) {
            SCOPED_TRACE(std::string(data::kTableName[t]) + " length " + std::to_string(damaged));
            std::string image = sampleImage();
            setTableLength(image, table, damaged);
            const auto problems = problemsOf(image);
            EXPECT_TRUE(!problems || !problems->empty()); // refused by the loader, or broken links found
        }
    }
}

// A remainder the format leaves to the next table, when no bytes stand for it, shifts
// nothing: the file is clean and the check notes the length.
TEST(LengthDamage, ARemainderThatShiftsNothingIsANote) {
    if (sampleImage().empty()) GTEST_SKIP() << "no sample data file in this build";
    for (int t = 0; t < data::kTableCount; ++t) {
        if (data::kRecordSize[t] == 1) continue;
        const Table table = static_cast<Table>(t);
        SCOPED_TRACE(data::kTableName[t]);
        std::string image = sampleImage();
        data::TimetableDb db;
        ASSERT_FALSE(db.loadBytes(image));
        setTableLength(image, table, std::max(db.declaredLength(table), 0) + 1);
        ASSERT_FALSE(db.loadBytes(image));
        const auto problems = data::validateTables(db, 5);
        for (const auto& p : problems) ADD_FAILURE() << data::describe(p);
        bool noted = false;
        for (const auto& n : data::formatNotes(db)) noted = noted || n.table == table;
        EXPECT_TRUE(noted);
    }
}

// ---- The reasons themselves ----------------------------------------------------------------

struct QuotedDamage {
    const char* name;
    Table table;
    data::Field field;
    const char* value;
    friend void PrintTo(const QuotedDamage& d, std::ostream* os) { *os << d.name; }
};

class ReasonStaysOneLine : public ::testing::TestWithParam<QuotedDamage> {};

// A damaged field is quoted in the reason; its bytes must not break the line or reach the
// terminal as control codes (found by the loader fuzzer: a line feed inside an index).
TEST_P(ReasonStaysOneLine, WhateverBytesTheFieldHolds) {
    if (sampleImage().empty()) GTEST_SKIP() << "no sample data file in this build";
    const QuotedDamage& d = GetParam();
    std::string image = sampleImage();
    patchField(image, d.table, 0, d.field, d.value);
    const auto problems = problemsOf(image);
    ASSERT_TRUE(names(problems, d.table, 0));
    for (const auto& p : *problems) EXPECT_TRUE(isPrintableLine(data::describe(p))) << data::describe(p);
}

INSTANTIATE_TEST_SUITE_P(
    ControlBytes, ReasonStaysOneLine,
    ::testing::Values(
        QuotedDamage{"RouteIndexWithLineFeeds", Table::TrainRoutes, data::TrainRoutesLayout::stopIndex,
                     "\xFF\n\xFF\xFF\n\xDD"},
        QuotedDamage{"DateWithCarriageReturn", Table::Trains, data::TrainsLayout::validFrom, "2026\r\n01"},
        QuotedDamage{"StopSequenceWithEscape", Table::Stops, data::StopsLayout::stopSeq, "\x1b["},
        QuotedDamage{"CycleWithBell", Table::Trains, data::TrainsLayout::cycleDays, "\a\a"},
        QuotedDamage{"RuleKindLineFeed", Table::RunningDayRules, data::RunningDayRulesLayout::kind, "\n"},
        QuotedDamage{"InitialsWithTab", Table::StationInitials, data::StationInitialsLayout::initials, "\t\x7F"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace mocheng::robustness
