// `mocheng-data generate --seed N OUT`: writes the sources of the synthetic national
// network. The network is also compiled in memory once, so that a generator fault shows
// here rather than in the later `build`, and so that the size of the data file is known.

#include "tools/generate_command.h"

#include "tools/generate.h"
#include "tools/source_writer.h"
#include "tools/table_builder.h"

#include <charconv>

namespace mocheng::tools {
namespace {

constexpr const char* kUsage = "usage: mocheng-data generate --seed N OUTDIR   write a synthetic national network\n";

bool parseSeed(const std::string& text, std::uint64_t& seed) {
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, seed);
    return ec == std::errc() && p == end && !text.empty();
}

} // namespace

int runGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::uint64_t seed = 0;
    if (args.size() != 4 || args[0] != "generate" || args[1] != "--seed" || !parseSeed(args[2], seed)) {
        err << kUsage;
        return 2;
    }
    const std::string& dir = args[3];
    const NetworkSource net = generateNetwork(seed);
    std::size_t bytes = 0;
    try {
        bytes = buildDataFile(net).size();
    } catch (const SourceError& e) {
        err << "mocheng-data: internal error: the generated network does not build: " << e.what() << "\n";
        return 1;
    }
    try {
        writeNetworkDirectory(net, dir);
    } catch (const SourceError& e) {
        err << "mocheng-data: " << e.what() << "\n";
        return 1;
    }
    std::size_t stops = 0;
    for (const auto& t : net.trains) stops += t.stops.size();
    out << "generated " << dir << " (seed " << seed << "): " << net.stations.size() << " stations, "
        << net.trains.size() << " trains, " << stops << " stops; its data file will be " << bytes << " bytes\n";
    return 0;
}

} // namespace mocheng::tools
