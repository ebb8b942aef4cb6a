#include "cli/ics_output.h"

#include "paths/module_loader.h"

#include <ctime>
#include <ostream>

namespace mocheng::cli {

ics::RideCalendarEntry loadCalendarModule(const CliEnvironment& env, std::ostream& err) {
    const paths::ModuleEntry m = paths::loadModuleEntry(env.moduleDir, ics::kModuleFile, ics::kModuleEntry);
    if (!m.function) err << "mocheng-cli: --ics: " << m.error << "\n";
    return reinterpret_cast<ics::RideCalendarEntry>(m.function);
}

int writeRideCalendar(ics::RideCalendarEntry write, const CliOptions& o, const query::QuerySession& session,
                      std::ostream& err) {
    const int count = session.table().rowCount();
    if (o.icsRow > count) {
        err << "mocheng-cli: --row " << o.icsRow << ": the list has " << count << " row(s)\n";
        return kRefused;
    }
    const int rowIndex = session.table().rowIndexOf(o.icsRow - 1);
    if (rowIndex < 0 || rowIndex > session.rows().lastRowIndex()) {
        err << "mocheng-cli: --row " << o.icsRow << ": no result row behind this listed row\n";
        return kRefused;
    }
    if (session.database().damage()) return kBadData; // told by runCli
    std::string error;
    const std::filesystem::path path(o.icsPath);
    ics::RideCalendarRequest request;
    request.row = &session.rows().row(rowIndex);
    request.row->fares(); // priced here: the module reads the set, never the engine
    request.travelDate = session.date();
    request.dataVersion = session.database().dataVersion();
    request.stamp = std::time(nullptr);
    request.path = &path;
    request.error = &error;
    if (write(&request) != 0) {
        err << "mocheng-cli: --ics: " << (error.empty() ? "the calendar module refused the request" : error) << "\n";
        return kRefused;
    }
    return kOk;
}

} // namespace mocheng::cli
