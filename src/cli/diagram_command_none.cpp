// A build without Qt draws no diagrams.
#include "cli/diagram_command.h"

#include "cli/cli_app.h"

#include <ostream>

namespace mocheng::cli {

const ListCommand* diagramSearch(const CliOptions&, std::ostream& err) {
    err << "mocheng-cli: diagram: this build has no diagram renderer (built without Qt)\n";
    return nullptr;
}

int drawDiagram(const CliOptions&, const query::QuerySession&, const base::RecordingPrompter&, std::ostream&) {
    return kUsage;
}

} // namespace mocheng::cli
