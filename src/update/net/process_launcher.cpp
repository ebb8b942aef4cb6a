/*
 * Launches a program through QProcess without waiting; true says it started, not that it
 * succeeded.
 */
#include "update/net/process_launcher.h"

#include <QProcess>

namespace mocheng::update {

bool DetachedProcessLauncher::start(const QString& program, const QStringList& arguments, const QString& workingDir) {
    return QProcess::startDetached(program, arguments, workingDir);
}

} // namespace mocheng::update
