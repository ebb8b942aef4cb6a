#pragma once
// Reads the readable sources of a network (one CSV file per kind of record, see
// docs/data-format.md) into a NetworkSource. Checks every cell on its own and fills the
// defaults; the references between files are checked by the builder.

#include "tools/network_source.h"

#include <filesystem>
#include <map>
#include <string>

namespace mocheng::tools {

// The source files, by name; a missing optional file is an empty table.
struct SourceFiles {
    std::map<std::string, std::string> texts; // file name -> UTF-8 text
    std::string directory;                    // prefix of the file names in messages
};

// Throws SourceError "file:line: reason" at the first cell it cannot take.
NetworkSource readNetworkSources(const SourceFiles& files);
NetworkSource readNetworkDirectory(const std::filesystem::path& dir);

} // namespace mocheng::tools
