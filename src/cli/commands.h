#pragma once
// The list-producing commands of mocheng-cli: each sets the page's inputs from its words
// and runs one user action of the query session.

#include "cli/cli_options.h"
#include "query/query_session.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace mocheng::cli {

struct ListCommand {
    const char* name;
    int minArgs;
    int maxArgs;
    // Runs the action; nullopt when the words do not fit (a usage error). `notes` (stderr)
    // is told which station initials were taken as.
    std::optional<query::Outcome> (*run)(query::QuerySession& s, const CliOptions& o, std::ostream& notes);
};

// A station word of letters only is pinyin initials: the first station the drop-down
// offers is taken, and `notes` names it and the others offered. The word to use (UTF-8),
// or nullopt when no station has the letters (a message says so).
std::optional<std::string> stationWord(query::QuerySession& s, const std::string& word, std::ostream& notes);

// nullptr when `name` is not a list command.
const ListCommand* findListCommand(const std::string& name);

} // namespace mocheng::cli
