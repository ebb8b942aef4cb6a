#include "diagram/render/diagram_module.h"

#include "diagram/render/diagram_renderer.h"

#include <QGuiApplication>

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

extern "C" __attribute__((visibility("default"))) int
mocheng_save_diagram(const mocheng::diagram::DiagramFileRequest* request) {
    using namespace mocheng::diagram;
    if (!request || request->abi != kModuleAbi || !request->error) return 1;
    if (!request->diagram) {
        *request->error = "incomplete request";
        return 1;
    }
    ensureGuiApplication();
    const QString path = QString::fromUtf8(request->path.data(), static_cast<qsizetype>(request->path.size()));
    *request->error = saveDiagram(*request->diagram, path).toStdString();
    return request->error->empty() ? 0 : 1;
}

static_assert(std::is_same_v<decltype(&mocheng_save_diagram), mocheng::diagram::DiagramFileEntry>);
