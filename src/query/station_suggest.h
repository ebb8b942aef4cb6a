#pragma once
// Station name suggestions: on every change of a station box's text, the stations whose
// pinyin initials begin with the typed letters, and what the box must do with its list.

#include "data/timetable_db.h"

#include <string>
#include <string_view>
#include <vector>

namespace mocheng::query {

// The four boxes share one algorithm and differ in what an empty text and a match do.
enum class StationBox {
    Departure,        // 1005
    Arrival,          // 1004
    StationTimetable, // 1029
    TransferStation,  // 1026 of the transfer dialog
};

enum class ListAction {
    Keep,          // leave the list (and the drop-down) as it is
    Clear,         // remove every entry; the drop-down stays open or closed
    ClearAndClose, // remove every entry and close the drop-down
    Replace,       // replace the entries by `names` (none matched: the list ends empty)
};

struct SuggestionUpdate {
    // The box's member text: the typed text without leading and trailing white space.
    std::string trimmedText;
    ListAction action = ListAction::Keep;
    // Replace: the names in StationInitials order. They view the data store.
    std::vector<std::string_view> names;
    // Replace with at least one name: open the drop-down and show the arrow pointer.
    bool openDropDown = false;
    // ... and first put trimmedText back into the edit field, caret after its end and
    // nothing selected (all boxes but the transfer dialog's).
    bool putTextBack = false;
};

// `typed` is the box's text (GB2312).
SuggestionUpdate suggestStations(const data::TimetableDb& db, std::string_view typed, StationBox box);

// A station text of ASCII letters only (blanks around it aside) is pinyin initials.
bool typedAsInitials(std::string_view text);

// Initials resolved as the drop-down and Enter resolve them: the first station the box
// offers. `offered` holds every name offered, in data order, the one taken first; empty
// when no station has these initials.
struct InitialsResolution {
    std::vector<std::string_view> offered;
    std::string_view taken() const { return offered.empty() ? std::string_view{} : offered.front(); }
};
InitialsResolution resolveInitials(const data::TimetableDb& db, std::string_view initials);

} // namespace mocheng::query
