#pragma once
// mocheng-cli journey FROM TO: the journeys with changes of the travel date, as a table,
// JSON or CSV.

#include "cli/cli_options.h"
#include "data/timetable_db.h"

#include <chrono>
#include <iosfwd>

namespace mocheng::cli {

int runJourney(const CliOptions& o, const data::TimetableDb& db, std::chrono::year_month_day date, std::ostream& out,
               std::ostream& err);

} // namespace mocheng::cli
