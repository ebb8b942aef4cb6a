#pragma once
// mocheng-cli diagram: the run of one train (diagram NUMBER [--from A --to B]) or the
// timetable graph of every listed train between two stations (diagram --query A B),
// drawn into --output FILE.svg or FILE.png by the diagram module (Qt), which only this
// command loads.

#include "base/prompter.h"
#include "cli/cli_app.h"
#include "cli/cli_options.h"
#include "cli/commands.h"
#include "diagram/render/diagram_module.h"
#include "query/query_session.h"

#include <iosfwd>

namespace mocheng::cli {

// The search whose list the diagram draws: 车次 查询 (or 结合站名), or 查询 with --query.
// nullptr after telling `err` why the words make no diagram (a usage error).
const ListCommand* diagramSearch(const CliOptions& options, std::ostream& err);

// The diagram module's entry, or nullptr after telling `err` why it cannot be loaded.
diagram::DiagramFileEntry loadDiagramModule(const CliEnvironment& env, std::ostream& err);

// Draws the session's list after that search; the exit status.
int drawDiagram(diagram::DiagramFileEntry save, const CliOptions& options, const query::QuerySession& session,
                const base::RecordingPrompter& prompter, std::ostream& err);

} // namespace mocheng::cli
