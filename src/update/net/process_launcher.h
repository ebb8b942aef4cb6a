#pragma once
// Starting the updater: an argument list, never a shell command line.

#include <QString>
#include <QStringList>

namespace mocheng::update {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    virtual bool start(const QString& program, const QStringList& arguments, const QString& workingDir) = 0;
};

// Starts the program detached, so that it outlives this one.
class DetachedProcessLauncher : public ProcessLauncher {
public:
    bool start(const QString& program, const QStringList& arguments, const QString& workingDir) override;
};

} // namespace mocheng::update
