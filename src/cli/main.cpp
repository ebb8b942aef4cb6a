#include "cli/cli_app.h"
#include "paths/file_lookup.h"
#include "paths/module_loader.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <sys/mman.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

namespace {

// A command's rows, their texts and its answer take a few megabytes of heap, which would be
// faulted in 4 KiB at a time (about a microsecond a page). The heap's first 8 MiB are made
// one region that the kernel may back with 2 MiB pages, and large blocks come from it too
// instead of mappings of their own: the busiest station's timetable faults in 446 pages
// instead of 1,010. Only hints: without them the heap is as it was.
void heapInLargePages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kHeap = std::size_t{8} << 20, kLargePage = std::size_t{2} << 20;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kHeap)); // large blocks from the heap too
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kHeap)); // and the heap kept when they are freed
    void* block = std::malloc(kHeap);
    if (!block) return;
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + kHeap) & ~(kLargePage - 1);
    if (start < end) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(block);
#endif
}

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
    heapInLargePages();
    std::vector<std::string> words(argv + 1, argv + argc);
    mocheng::cli::CliEnvironment env;
    env.programDir = programDir(argv[0]);
    env.moduleDir = mocheng::paths::moduleDirFor(env.programDir);
    env.dataDirs = mocheng::paths::dataDirectories(mocheng::paths::XdgVariables::fromProcess());
    env.today = localToday();
    env.stdoutIsTerminal = isatty(STDOUT_FILENO) == 1;
    return mocheng::cli::runCli(words, std::cout, std::cerr, env);
}
