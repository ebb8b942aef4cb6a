#pragma once
// Checks a loaded data file for what the readers rely on: every link and range inside its
// table, the sorted tables sorted, sentinels only where a field allows one, the counts that
// must agree. Used by `mocheng-data check` and by the programs when they open a file.

#include "data/timetable_db.h"

#include <cstddef>
#include <string>
#include <vector>

namespace mocheng::data {

struct Problem {
    Table table;
    long long record = -1; // -1: the table as a whole
    std::string reason;    // one line
};

// At most `maxProblems` problems, in table order; empty when the file is clean.
std::vector<Problem> validateTables(const TimetableDb& db, std::size_t maxProblems = 20);

// What the file uses of the format's leeway, which every reader handles and which is no
// damage: negative table lengths (an empty table), lengths that are not a whole number of
// records (the remainder begins the next table), records that end early at a NUL byte,
// stations that no train calls at (an empty stop range, first > last). One note per
// table or kind, in table order.
std::vector<Problem> formatNotes(const TimetableDb& db);

// "Stops record 12: trainIndex 00345 is past the end of Trains (120 records)".
std::string describe(const Problem& p);

// How the programs open a data file: load it, then check it. A damaged file is refused
// with its first problem as the reason and leaves the store empty, so that no query shows
// rows read through a broken link as if they were right.
LoadError loadCheckedFile(TimetableDb& db, const std::filesystem::path& path);

} // namespace mocheng::data
