/*
 * Collects what a run needs from the process (argument words, program, module and data
 * directories, local date, whether stdout is a terminal) and hands it to runCli, whose result
 * becomes the exit code.
 */
#include "cli/cli_app.h"
#include "paths/file_lookup.h"
#include "paths/module_loader.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

std::chrono::year_month_day localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124, 0, 5 gives 2024-01-05.
    return std::chrono::year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
}

std::filesystem::path programDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link, argv[0] is taken relative to the current directory.
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    mocheng::cli::CliEnvironment env;
    env.programDir = programDir(argv[0]);
    env.moduleDir = mocheng::paths::moduleDirFor(env.programDir);
    env.dataDirs = mocheng::paths::dataDirectories(mocheng::paths::XdgVariables::fromProcess());
    env.today = localToday();
    env.stdoutIsTerminal = isatty(STDOUT_FILENO) == 1;
    return mocheng::cli::runCli(words, std::cout, std::cerr, env);
}
