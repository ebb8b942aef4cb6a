#pragma once
// Builds the image of kelu.dll from a network: every derived table and range (the sorted
// stations, the initials groups, the stops grouped by station, the routes, the train
// number indexes, the fare tables with their station ranges, ...), sealed (data/seal.h).

#include "tools/network_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace mocheng::tools {

// Throws SourceError at the first thing that cannot go into a data file, with the place
// of the source value when it has one. What the file allows but is worth a word (a
// station that no train calls at) goes to `warnings`, one line each.
std::string buildDataFile(const NetworkSource& net, std::vector<std::string>* warnings = nullptr);

// The numbers of a train number text ("K1/K4" -> K1, K4), each once, in order.
std::vector<std::string> splitTrainNumbers(std::string_view numbers);

} // namespace mocheng::tools
