#pragma once
// --ics FILE --row N: listed row N of a list command written as an iCalendar event, by the
// calendar module (libical), which only this option loads.

#include "cli/cli_app.h"
#include "cli/cli_options.h"
#include "ics/ics_module.h"
#include "query/query_session.h"

#include <iosfwd>

namespace mocheng::cli {

// The calendar module's entry, or nullptr after telling `err` why it cannot be loaded.
ics::RideCalendarEntry loadCalendarModule(const CliEnvironment& env, std::ostream& err);

// Writes the entry; the exit status (0, or 1 with a reason on `err`).
int writeRideCalendar(ics::RideCalendarEntry write, const CliOptions& options, const query::QuerySession& session,
                      std::ostream& err);

} // namespace mocheng::cli
