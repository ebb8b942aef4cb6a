#pragma once
// Editions of the program: marker files in the working directory tell which one this is.
// Editions A and C update themselves through the downloaded updater; edition B cannot.

#include <filesystem>
#include <string>
#include <string_view>

namespace mocheng::update {

enum class Edition {
    A,
    B,
    C
};

// "a.txt" marks edition A, otherwise "c.txt" edition C, otherwise it is B. Only whether
// the file opens for reading counts; its content is never read.
Edition findEdition(const std::filesystem::path& workingDir);

// The announcement file of the edition in an update directory.
std::string_view announcementFileName(Edition edition);

// The value the query page records when the user agrees to install: 1 (A), 3 (C), 0 (B).
int upgradeEditionCode(Edition edition);

// The directory argument handed to the updater. Edition A gets the working directory;
// edition C the working directory when the program's own command line starts with a
// quotation mark, otherwise that command line text; edition B never runs the updater.
std::string updaterDirectoryArgument(Edition edition, std::string_view workingDir, std::string_view ownCommandLine);

} // namespace mocheng::update
