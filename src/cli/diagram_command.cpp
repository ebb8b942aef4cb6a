/*
 * Draws the trains listed by a query session into an SVG or PNG file through a separately loaded
 * module. diagramSearch chooses the list command to run and loadDiagramModule fetches the drawing
 * function; drawDiagram needs both that function and a session in which the chosen search has run.
 * A null pointer or a status other than kOk tells the caller to stop.
 */
#include "cli/diagram_command.h"

#include "cli/cli_app.h"
#include "cli/list_output.h"
#include "diagram/diagram_geometry.h"
#include "paths/module_loader.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace mocheng::cli {
namespace {

std::string lowerSuffix(const std::string& path) {
    std::string s = std::filesystem::path(path).extension().string();
    // Lowering the case lets FILE.PNG pass as .png. The unsigned char parameter matters because
    // std::tolower is undefined for negative values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

} // namespace

const ListCommand* diagramSearch(const CliOptions& o, std::ostream& err) {
    const std::string suffix = lowerSuffix(o.outputPath);
    if (o.outputPath.empty() || (suffix != ".svg" && suffix != ".png")) {
        err << "mocheng-cli: diagram needs --output FILE.svg or --output FILE.png\n";
        return nullptr;
    }
    // The search's own words, under the diagram's name in messages.
    static const ListCommand byQuery = [] {
        // A copy, so the new name does not reach the shared command table. The dereference relies
        // on "query" and, below, "train" staying in that table; being static, the copies outlive
        // the returned pointer.
        ListCommand c = *findListCommand("query");
        c.name = "diagram --query";
        return c;
    }();
    static const ListCommand byNumber = [] {
        ListCommand c = *findListCommand("train");
        c.name = "diagram";
        return c;
    }();
    return o.diagramQuery ? &byQuery : &byNumber;
}

diagram::DiagramFileEntry loadDiagramModule(const CliEnvironment& env, std::ostream& err) {
    const paths::ModuleEntry m = paths::loadModuleEntry(env.moduleDir, diagram::kModuleFile, diagram::kModuleEntry);
    if (!m.function) err << "mocheng-cli: diagram: " << m.error << "\n";
    // A null function stays null through the cast, so callers can test the result.
    return reinterpret_cast<diagram::DiagramFileEntry>(m.function);
}

int drawDiagram(diagram::DiagramFileEntry save, const CliOptions& o, const query::QuerySession& session,
                const base::RecordingPrompter& prompter, std::ostream& err) {
    printMessages(err, prompter);
    if (session.table().rowCount() == 0) {
        err << "mocheng-cli: diagram: no train is listed\n";
        return kRefused;
    }
    std::optional<diagram::Diagram> d;
    if (o.diagramQuery) {
        d = diagram::listDiagram(session);
        // An empty graph is turned into no diagram, so one test below serves both branches.
        if (d->runs.empty()) d.reset();
    } else {
        if (session.table().rowCount() > 1)
            err << "mocheng-cli: diagram: " << session.table().rowCount()
                << " trains are listed; drawing the first\n";
        d = diagram::trainDiagram(session, 0);
    }
    if (!d) {
        err << "mocheng-cli: diagram: the listed trains have no stops to draw\n";
        return kRefused;
    }
    // Comes after the diagram is built and before saving, so damage noted by then leaves no file
    // written.
    if (session.database().damage()) return kBadData; // told by runCli
    std::string error;
    diagram::DiagramFileRequest request;
    // The request borrows `d` and `error`, which must live until save returns.
    request.diagram = &*d;
    request.path = o.outputPath;
    request.error = &error;
    if (save(&request) != 0) {
        err << "mocheng-cli: diagram: " << (error.empty() ? "the diagram module refused the request" : error) << "\n";
        return kRefused;
    }
    return kOk;
}

} // namespace mocheng::cli
