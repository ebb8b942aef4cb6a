#pragma once
// Printing the result list as the page shows it: an aligned table (colours on a terminal),
// JSON with every row field, or the export CSV in UTF-8.

#include "cli/cli_options.h"
#include "query/prompter.h"
#include "query/query_session.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace mocheng::cli {

std::string colourText(query::Colour c); // "#rrggbb"

// The json object's common head: command, queryMode, date, dataVersion, messages.
nlohmann::ordered_json jsonHead(const std::string& command, const query::QuerySession& s,
                                const query::RecordingPrompter& messages);

nlohmann::ordered_json listToJson(const query::QuerySession& s);

// Columns with a width; hidden ones (width 0) are left out.
void printTable(std::ostream& out, const query::ResultTable& table, bool colours);

void printMessages(std::ostream& err, const query::RecordingPrompter& messages);

} // namespace mocheng::cli
