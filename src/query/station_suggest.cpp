#include "query/station_suggest.h"

#include "data/record.h"
#include "data/records.h"
#include "data/station_lookup.h"

#include <algorithm>

namespace mocheng::query {

SuggestionUpdate suggestStations(const data::TimetableDb& db, std::string_view typed, StationBox box) {
    namespace L = data::InitialLettersLayout;
    namespace I = data::StationInitialsLayout;
    using data::Table;

    SuggestionUpdate u;
    u.trimmedText.assign(data::trimLeft(data::trimRight(typed)));
    const std::string_view text = u.trimmedText;
    if (text.empty()) {
        const bool closes = box == StationBox::Departure || box == StationBox::StationTimetable;
        u.action = closes ? ListAction::ClearAndClose : ListAction::Clear;
        return u;
    }

    // Records 0..26 of InitialLetters stand for 'A'..'Z' and '['; a Chinese character or
    // any other first byte has no group and leaves the list alone.
    char first = text.front();
    if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
    if (first < 'A' || first > '[') return u;
    // A letter whose record is missing (a short table) counts as one without stations.
    const std::string_view group = db.readRecord(Table::InitialLetters, first - 'A');
    const std::string_view firstField = data::field(group, L::firstInitial);
    if (firstField.size() < L::firstInitial.width || firstField == data::kNone4) return u;

    // The group is cut to StationInitials, whatever its record says.
    const int from = std::max(0, data::toNumber(firstField));
    const int to = std::min(data::numberField(group, L::lastInitial), db.recordCount(Table::StationInitials) - 1);
    u.action = ListAction::Replace;
    for (int i = from; i <= to; ++i) {
        const std::string_view rec = db.readRecord(Table::StationInitials, i);
        // The typed bytes against as many bytes of the record; a longer text than the
        // record never matches.
        if (rec.size() < text.size() || data::compareNoCase(text, rec.substr(0, text.size())) != 0) continue;
        u.names.push_back(data::stationNameOf(db, data::field(rec, I::stationIndex)));
    }
    if (!u.names.empty()) {
        u.openDropDown = true;
        u.putTextBack = box != StationBox::TransferStation;
    }
    return u;
}

bool typedAsInitials(std::string_view text) {
    const std::string_view t = data::trimLeft(data::trimRight(text));
    if (t.empty()) return false;
    for (char c : t)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

InitialsResolution resolveInitials(const data::TimetableDb& db, std::string_view initials) {
    // Every box matches alike; the departure box's update stands for all of them.
    SuggestionUpdate u = suggestStations(db, initials, StationBox::Departure);
    InitialsResolution r;
    if (u.action == ListAction::Replace) r.offered = std::move(u.names);
    return r;
}

} // namespace mocheng::query
