#pragma once
// Checks a loaded data file for what the readers rely on: every link and range inside its
// table, the sorted tables sorted, sentinels only where a field allows one, the counts that
// must agree; and the values it can judge: distances never decreasing along a route, days
// and times that run forward, number indexes naming trains that bear the number. Used by
// `mocheng-data check`, by `build` on what it writes, and by the programs' --check. It reads
// every record: the programs do not run it when they open a file.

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

// How the programs open a data file: what the open checks (the header against the file,
// the seal when there is one), and with `fullCheck` (the --check option of the programs)
// every link and value as well, a file with a problem then refused with its first problem
// as the reason. A refused file leaves the store empty.
LoadError openDataFile(TimetableDb& db, const std::filesystem::path& path, bool fullCheck = false);

} // namespace mocheng::data
