#pragma once
// Command line of mocheng-cli: options may stand anywhere among the command's words.

#include <optional>
#include <string>
#include <vector>

namespace mocheng::cli {

enum class Format { Table, Json, Csv };

struct CliOptions {
    std::string dataPath;              // empty: the first kelu.dll of the search path
    std::string date;                  // YYYY-MM-DD, empty: today
    Format format = Format::Table;
    int detailRow = 0;                 // 1-based, 0 = none
    bool exportCsv = false;
    bool exportText = false;
    std::string icsPath;               // --ics FILE: listed row icsRow as a calendar entry
    int icsRow = 0;                    // --row N, 1-based
    std::string outputPath;            // diagram --output FILE.svg|.png
    bool diagramQuery = false;         // diagram --query FROM TO
    // Filters; unset ones keep the query page's initial states.
    bool originOnly = false;
    bool terminalOnly = false;
    std::optional<std::string> kinds;  // comma list of normal, emu, hsr
    bool runningOnly = false;
    bool exact = false;
    bool keepDuplicates = false;
    bool noUp = false;
    bool noDown = false;
    std::string from;                  // --from
    std::string to;                    // --to
    std::string via;                   // --via
    bool hasFrom = false, hasTo = false, hasVia = false;

    std::string command;
    std::vector<std::string> args;
};

struct ParseResult {
    CliOptions options;
    std::string error; // non-empty: usage error
};

ParseResult parseCommandLine(const std::vector<std::string>& words);

extern const char* const kUsageText;

} // namespace mocheng::cli
