/*
 * Gives the texts of a result row on request, and compares or hashes some of them without writing
 * them. rowText returns a view the row holds or has a writer fill the caller's scratch. A row with
 * a listNumber reads as having no route and no train number, and its class field shows the list
 * number instead. The comparisons and the key keep to that rule, so they agree with the texts
 * rowText returns.
 */
#include "query/row_text.h"

#include "data/record.h"
#include "query/calendar.h"
#include "query/query_texts.h"
#include "query/row_format.h"
#include "query/row_groups.h"
#include "query/running_days.h"

namespace mocheng::query {
namespace {

// The route's two pieces: the origin, "-", the terminal without a final "　". Removing the
// blank from the terminal alone is the same as removing it from the joined text, as the
// joined text ends in the terminal (or in "-").
struct RoutePieces {
    // Views of the row's names, not copies: the pieces must not outlive the text they point into.
    std::string_view origin, terminal;
    explicit RoutePieces(const ResultRow& r)
        : origin(r.originStation), terminal(data::withoutFullWidthBlank(r.terminalStation)) {}
    std::size_t size() const { return origin.size() + 1 + terminal.size(); }
    // Reads the joined text by index without building it: for "AB" and "CD" the size is 5, at(2)
    // is '-' and at(3) is 'C'.
    char at(std::size_t i) const {
        if (i < origin.size()) return origin[i];
        if (i == origin.size()) return '-';
        return terminal[i - origin.size() - 1];
    }
};

bool routeEmpty(const ResultRow& r) { return r.listNumber.has_value(); }

// Compares the joined texts, not piece by piece, so the dash may fall at different places: "A-B"
// with "C" equals "A" with "B-C".
bool equalPieces(const RoutePieces& a, const RoutePieces& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i)) return false;
    return true;
}

} // namespace

void writeRemark(std::string& out, const RowRemark& m) {
    const QueryTexts& t = queryTexts();
    using K = RowRemark::Kind;
    switch (m.kind) {
    case K::None: out.clear(); return;
    case K::RunsFrom:
        out.assign(dottedDate(m.date));
        out += t.runsFrom;
        return;
    case K::NotDaily: out.assign(t.notDaily); return;
    case K::EveryOtherDayOff: out.assign(t.everyOtherDayOff); return;
    case K::EveryOtherDayOn: out.assign(t.everyOtherDayOn); return;
    case K::Weekly:
        out.assign(t.weekly);
        // Bit n stands for the day n days after firstWeekday. The sum may pass 6 and weekdayName
        // wraps it: firstWeekday 6 and day 3 give 9, entry 2.
        for (int day = 0; day < 7; ++day)
            if ((m.weekDays >> day) & 1) out += weekdayName(m.firstWeekday + day);
        out += t.runsFrom;
        return;
    case K::ResumesOn:
        out.assign(compactDate(m.date));
        out += t.runsFrom;
        return;
    case K::SuspendedToday: out.assign(t.suspendedToday); return;
    case K::TimetableChange:
        out.clear();
        appendDotted(out, m.quoted);
        out += t.timetableChange;
        return;
    }
    // Reached only by a kind the switch does not list; a reused string must not keep its old text.
    out.clear();
}

// A later call with the same scratch may overwrite the text of an earlier one, so a reader that
// needs two fields at once needs two strings, or rowString.
std::string_view rowText(const ResultRow& r, RowField field, std::string& scratch) {
    switch (field) {
    case RowField::FullTrainNumber: return r.fullTrainNumber;
    case RowField::TrainNumber: return trainNumberText(r, scratch);
    case RowField::StopTrainNumber: return r.stopTrainNumber;
    case RowField::Route: {
        if (routeEmpty(r)) return {};
        const RoutePieces p(r);
        scratch.resize(p.size());
        p.origin.copy(scratch.data(), p.origin.size());
        scratch[p.origin.size()] = '-';
        p.terminal.copy(scratch.data() + p.origin.size() + 1, p.terminal.size());
        return scratch;
    }
    case RowField::TrainClass:
        if (!r.listNumber) return r.className;
        writeNumber(scratch, *r.listNumber);
        return scratch;
    case RowField::DepartTime: writeTime(scratch, r.departTime); return scratch;
    case RowField::ArriveTime: writeTime(scratch, r.arriveTime); return scratch;
    case RowField::Duration: writeDuration(scratch, r.durationMinutes); return scratch;
    case RowField::OriginStation: return r.originStation;
    case RowField::TerminalStation: return r.terminalStation;
    case RowField::TrainIndex: return r.trainIndex;
    case RowField::SortKey: writeTime(scratch, r.sortTime); return scratch;
    case RowField::Remark: writeRemark(scratch, r.remark); return scratch;
    case RowField::ValidFrom: return r.validFrom;
    case RowField::ValidTo: return r.validTo;
    case RowField::DayRuleFirst: return r.dayRuleFirst;
    case RowField::DayRuleLast: return r.dayRuleLast;
    case RowField::FromDay: return r.fromDay;
    case RowField::ToDay: return r.toDay;
    case RowField::Distance: writeNumber(scratch, r.distance); return scratch;
    }
    return {};
}

bool sameTrainNumber(const ResultRow& a, const ResultRow& b) {
    // Two numbered rows count as the same whatever their numbers, since both texts are empty; a
    // numbered row never matches one without a number.
    if (a.listNumber || b.listNumber) return a.listNumber.has_value() == b.listNumber.has_value();
    return a.shownNumber == b.shownNumber;
}

bool sameRoute(const ResultRow& a, const ResultRow& b) {
    if (routeEmpty(a) || routeEmpty(b)) return routeEmpty(a) == routeEmpty(b);
    return equalPieces(RoutePieces(a), RoutePieces(b));
}

bool routeIs(const ResultRow& r, std::string_view route) {
    if (routeEmpty(r)) return route.empty();
    const RoutePieces p(r);
    if (p.size() != route.size()) return false;
    for (std::size_t i = 0; i < route.size(); ++i)
        if (p.at(i) != route[i]) return false;
    return true;
}

bool trainNumberIs(const ResultRow& r, std::string_view number) {
    if (r.listNumber) return number.empty();
    // The size test comes first and asks for at least one character, so number[0] exists. " G1"
    // matches a shownNumber of "G1"; "G1" does not.
    return number.size() == 1 + r.shownNumber.size() && number[0] == ' ' && number.substr(1) == r.shownNumber;
}

// Hashes the blank as the first byte, so the key equals textKey of the written text. Different
// texts can share a key, so equal keys still need sameTrainNumber to confirm the match.
std::uint64_t trainNumberKey(const ResultRow& r) { return r.listNumber ? textKey({}) : textKey(' ', r.shownNumber); }

} // namespace mocheng::query
