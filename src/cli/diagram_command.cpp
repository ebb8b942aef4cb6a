#include "cli/diagram_command.h"

#include "cli/cli_app.h"
#include "cli/list_output.h"
#include "diagram/diagram_geometry.h"
#include "diagram/render/diagram_renderer.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <ostream>

namespace mocheng::cli {
namespace {

// Text needs a QGuiApplication; off screen, so the command runs without a display. It is
// made once and kept until the process ends (Qt's own teardown order is not ours to mend).
void ensureGuiApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "mocheng-cli";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

} // namespace

const ListCommand* diagramSearch(const CliOptions& o, std::ostream& err) {
    const QString suffix = QFileInfo(QString::fromStdString(o.outputPath)).suffix().toLower();
    if (o.outputPath.empty() || (suffix != QLatin1String("svg") && suffix != QLatin1String("png"))) {
        err << "mocheng-cli: diagram needs --output FILE.svg or --output FILE.png\n";
        return nullptr;
    }
    // The search's own words, under the diagram's name in messages.
    static const ListCommand byQuery = [] {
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

int drawDiagram(const CliOptions& o, const query::QuerySession& session, const base::RecordingPrompter& prompter,
                std::ostream& err) {
    printMessages(err, prompter);
    if (session.resultTable.rowCount() == 0) {
        err << "mocheng-cli: diagram: no train is listed\n";
        return kRefused;
    }
    std::optional<diagram::Diagram> d;
    if (o.diagramQuery) {
        d = diagram::listDiagram(session);
        if (d->runs.empty()) d.reset();
    } else {
        if (session.resultTable.rowCount() > 1)
            err << "mocheng-cli: diagram: " << session.resultTable.rowCount()
                << " trains are listed; drawing the first\n";
        d = diagram::trainDiagram(session, 0);
    }
    if (!d) {
        err << "mocheng-cli: diagram: the listed trains have no stops to draw\n";
        return kRefused;
    }
    ensureGuiApplication();
    const QString error = diagram::saveDiagram(*d, QString::fromStdString(o.outputPath));
    if (!error.isEmpty()) {
        err << "mocheng-cli: diagram: " << error.toStdString() << "\n";
        return kRefused;
    }
    return kOk;
}

} // namespace mocheng::cli
