#pragma once
// Command line of mocheng-cli: options may stand anywhere among the command's words.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace mocheng::cli {

enum class Format {
    Table,
    Json,
    Csv
};

struct CliOptions {
    std::string dataPath;                                  // empty: the first kelu.dll of the search path
    std::string date;                                      // YYYY-MM-DD, empty: today
    std::optional<std::chrono::year_month_day> travelDate; // --date read
    Format format = Format::Table;
    int detailRow = 0; // 1-based, 0 = none
    bool exportCsv = false;
    bool exportText = false;
    bool checkData = false;    // --check: the full data-file check before the command
    std::string icsPath;       // --ics FILE: listed row icsRow as a calendar entry
    int icsRow = 0;            // --row N, 1-based
    std::string outputPath;    // diagram --output FILE.svg|.png
    bool diagramQuery = false; // diagram --query FROM TO
    // Filters; unset ones keep the query page's initial states.
    bool originOnly = false;
    bool terminalOnly = false;
    std::optional<std::string> kinds; // comma list of normal, emu, hsr
    bool runningOnly = false;
    bool exact = false;
    bool keepDuplicates = false;
    bool noUp = false;
    bool noDown = false;
    std::string from; // --from
    std::string to;   // --to
    std::string via;  // --via
    bool hasFrom = false, hasTo = false, hasVia = false;
    // journey: --after HH:MM (minutes), --max-transfers, --min-transfer, --city-transfer
    std::optional<int> after, maxTransfers, minTransfer, cityTransfer;

    std::string command;
    std::vector<std::string> args;
};

struct ParseResult {
    CliOptions options;
    std::string error; // non-empty: usage error
};

// Every option value is checked here, before any data is opened: a bad value is a usage
// error whatever the command.
ParseResult parseCommandLine(const std::vector<std::string>& words);

// Travel dates are taken from 1900-01-01 to 2099-12-31: the years the running-day rules and
// the calendar arithmetic of the data (eight-digit dates) hold sensibly.
inline constexpr int kFirstTravelYear = 1900;
inline constexpr int kLastTravelYear = 2099;

// YYYY-MM-DD, a real calendar date within the travel years; nullopt otherwise.
std::optional<std::chrono::year_month_day> parseTravelDate(const std::string& text);

extern const char* const kUsageText;

} // namespace mocheng::cli
