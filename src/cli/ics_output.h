#pragma once
// --ics FILE --row N: listed row N of a list command written as an iCalendar event.

#include "cli/cli_options.h"
#include "query/query_session.h"

#include <iosfwd>

namespace mocheng::cli {

// Writes the entry; the exit status (0, or 1 with a reason on `err`).
int writeRideCalendar(const CliOptions& options, const query::QuerySession& session, std::ostream& err);

} // namespace mocheng::cli
