#pragma once
// Writes a network as its readable sources: the files and columns the reader takes, UTF-8.

#include "tools/network_source.h"
#include "tools/source_reader.h"

#include <filesystem>

namespace mocheng::tools {

// Every source file, each with its header line even when it has no rows.
SourceFiles writeNetworkSources(const NetworkSource& net);
// Writes the files into `dir` (created when missing). Throws SourceError when a file cannot
// be written.
void writeNetworkDirectory(const NetworkSource& net, const std::filesystem::path& dir);

} // namespace mocheng::tools
