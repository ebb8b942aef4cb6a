/*
 * Finds the edition from marker files and maps it to the names, codes and arguments used for
 * updating. Nothing is cached: findEdition() probes the files on each call.
 */
#include "update/edition.h"

#include <fstream>

namespace mocheng::update {
namespace {

bool opensForReading(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return in.is_open();
}

} // namespace

Edition findEdition(const std::filesystem::path& workingDir) {
    // Edition A wins when both marker files are there.
    if (opensForReading(workingDir / "a.txt")) return Edition::A;
    if (opensForReading(workingDir / "c.txt")) return Edition::C;
    return Edition::B;
}

std::string_view announcementFileName(Edition edition) {
    // B shares the name used for C.
    return edition == Edition::A ? "version_az.exe" : "version_cz.exe";
}

int upgradeEditionCode(Edition edition) {
    switch (edition) {
    case Edition::A: return 1;
    case Edition::C: return 3;
    case Edition::B: break;
    }
    return 0;
}

std::string updaterDirectoryArgument(Edition edition, std::string_view workingDir, std::string_view ownCommandLine) {
    // An empty command line has no quotation mark either, so edition C then gets an empty
    // argument.
    if (edition == Edition::C && !ownCommandLine.starts_with('"')) return std::string(ownCommandLine);
    return std::string(workingDir);
}

} // namespace mocheng::update
