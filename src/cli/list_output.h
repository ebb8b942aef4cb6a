#pragma once
// Printing the result list as the page shows it: an aligned table (colours on a terminal),
// JSON with every row field, or the export CSV in UTF-8.

#include "base/prompter.h"
#include "cli/cli_options.h"
#include "query/query_session.h"

#include "cli/json_writer.h"

#include <ostream>

namespace mocheng::cli {

std::string colourText(query::Colour c); // "#rrggbb"

// The json object's common head, written into the object that `w` has open: command,
// queryMode, date, dataVersion, messages.
void writeJsonHead(JsonWriter& w, const std::string& command, const query::QuerySession& s,
                   const base::RecordingPrompter& messages);

// The list as shown, as an array value.
void writeListJson(JsonWriter& w, const query::QuerySession& s);

// Columns with a width; hidden ones (width 0) are left out.
void printTable(std::ostream& out, const query::ResultTable& table, bool colours);

void printMessages(std::ostream& err, const base::RecordingPrompter& messages);

} // namespace mocheng::cli
