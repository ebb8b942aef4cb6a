#pragma once
// Turns a loaded data file back into a network. Writing its sources and building them gives
// the same file, byte for byte, for every file the builder made.

#include "data/timetable_db.h"
#include "tools/network_source.h"

namespace mocheng::tools {

// Reads every record it can reach; links outside their tables give empty values (which
// the builder then refuses) rather than a failure here.
NetworkSource dumpNetwork(const data::TimetableDb& db);

} // namespace mocheng::tools
