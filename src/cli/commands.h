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

// nullptr when `name` is not a list command.
const ListCommand* findListCommand(const std::string& name);

} // namespace mocheng::cli
