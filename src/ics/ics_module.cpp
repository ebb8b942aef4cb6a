/*
 * Turns one request into calendar text in memory, then writes the file only if that step left no
 * error.
 */
#include "ics/ics_module.h"

#include "ics/ride_calendar.h"

extern "C" __attribute__((visibility("default"))) int
mocheng_write_ride_calendar(const mocheng::ics::RideCalendarRequest* request) {
    using namespace mocheng::ics;
    // The abi is compared before any other field is read, since another build may lay the rest out
    // differently.
    if (!request || request->abi != kModuleAbi || !request->error) return 1;
    if (!request->row || !request->path) {
        *request->error = "incomplete request";
        return 1;
    }
    const RideEntry entry = rideCalendar(*request->row, request->travelDate, request->dataVersion, request->stamp);
    std::string error = entry.error;
    if (error.empty()) error = writeCalendarFile(*request->path, entry.text);
    *request->error = error;
    return error.empty() ? 0 : 1;
}

// The entry's type is the one the loader casts to.
static_assert(std::is_same_v<decltype(&mocheng_write_ride_calendar), mocheng::ics::RideCalendarEntry>);
