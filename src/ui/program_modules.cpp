/*
 * Derives the module directory from the executable's own; QCoreApplication must exist before the
 * call.
 */
#include "ui/program_modules.h"

#include "paths/module_loader.h"

#include <QCoreApplication>

namespace mocheng::ui {

std::filesystem::path programModuleDir()
{
    return paths::moduleDirFor(std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()));
}

} // namespace mocheng::ui
