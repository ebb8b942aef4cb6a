#include "cli/ics_output.h"

#include "cli/cli_app.h"
#include "ics/ride_calendar.h"

#include <ctime>
#include <ostream>

namespace mocheng::cli {

int writeRideCalendar(const CliOptions& o, const query::QuerySession& session, std::ostream& err) {
    const int count = session.resultTable.rowCount();
    if (o.icsRow > count) {
        err << "mocheng-cli: --row " << o.icsRow << ": the list has " << count << " row(s)\n";
        return kRefused;
    }
    const int rowIndex = session.resultTable.rowIndexOf(o.icsRow - 1);
    if (rowIndex < 0 || rowIndex > session.resultSet.lastRowIndex()) {
        err << "mocheng-cli: --row " << o.icsRow << ": no result row behind this listed row\n";
        return kRefused;
    }
    const ics::RideEntry entry = ics::rideCalendar(session.resultSet.row(rowIndex), session.travelDate,
                                                   session.db.dataVersion(), std::time(nullptr));
    std::string error = entry.error;
    if (error.empty()) error = ics::writeCalendarFile(o.icsPath, entry.text);
    if (!error.empty()) {
        err << "mocheng-cli: --ics: " << error << "\n";
        return kRefused;
    }
    return kOk;
}

} // namespace mocheng::cli
