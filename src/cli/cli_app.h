#pragma once
// mocheng-cli as a function, so tests drive it with their own streams, data and "today".

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace mocheng::cli {

enum ExitStatus {
    kOk = 0,
    kRefused = 1,
    kUsage = 2,
    kBadData = 3
};

struct CliEnvironment {
    std::filesystem::path programDir;            // where kelu.dll is looked for first
    std::vector<std::filesystem::path> dataDirs; // then these (the XDG data directories)
    std::chrono::year_month_day today{};         // the default travel date
    bool stdoutIsTerminal = false;               // colours in table format only then
    std::filesystem::path moduleDir;             // the diagram and calendar modules (absolute)
};

int runCli(const std::vector<std::string>& words, std::ostream& out, std::ostream& err, const CliEnvironment& env);

} // namespace mocheng::cli
