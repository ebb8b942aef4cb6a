#pragma once
// Output of the commands that do not print the result list: the transfer candidates as
// the transfer dialog lists them, the train detail of one listed row, and station name
// suggestions; in each of the three formats.

#include "base/prompter.h"
#include "cli/cli_options.h"
#include "query/query_session.h"
#include "query/train_detail.h"

#include <ostream>
#include <string_view>
#include <vector>

namespace mocheng::cli {

struct OutputTarget {
    std::ostream& out;
    std::ostream& err;
    Format format;
    bool colours; // table format on a terminal
};

void printCandidates(const OutputTarget& to, const std::string& command, const query::QuerySession& s,
                     const base::RecordingPrompter& messages);

void printDetail(const OutputTarget& to, const std::string& command, const query::QuerySession& s,
                 const base::RecordingPrompter& messages, const query::TrainDetail& detail);

// `names` are GB2312.
void printSuggestions(const OutputTarget& to, const std::string& command, const query::QuerySession& s,
                      const base::RecordingPrompter& messages, const std::vector<std::string_view>& names);

} // namespace mocheng::cli
