#pragma once
// The calendar writer as a module of its own (mocheng_ics.so), so that mocheng-cli loads
// libical only for --ics. One C entry point; the request is made by the same build.

#include "query/result_row.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace mocheng::ics {

// Raised whenever RideCalendarRequest changes, so a module of another build is refused.
inline constexpr int kModuleAbi = 1;
inline constexpr std::string_view kModuleFile = "mocheng_ics.so";
inline constexpr const char* kModuleEntry = "mocheng_write_ride_calendar";

struct RideCalendarRequest {
    int abi = kModuleAbi;
    const query::ResultRow* row = nullptr;
    std::chrono::sys_days travelDate{};
    std::string_view dataVersion;
    std::time_t stamp = 0;
    const std::filesystem::path* path = nullptr;
    std::string* error = nullptr; // why no file was written
};

// 0 when the file was written; otherwise `*error` says why.
using RideCalendarEntry = int (*)(const RideCalendarRequest*);

} // namespace mocheng::ics
