#pragma once
// The benchmarks and what each is held against: every query has its physical limit (the
// scan of the records it must read, or the copy of the file for loading) and, for every
// questions an SQL user can ask, the SQLite peer.

#include <filesystem>
#include <string>
#include <vector>

namespace mocheng::bench {

struct Comparison {
    std::string title;      // what the user does
    std::string ours;       // benchmark names
    std::string limit;      // "" when there is none
    std::string peer;       // "" when there is none
    double limitTarget = 0; // ours / limit must stay within this (0: none)
    double peerTarget = 0;  // peer / ours must reach this (0: none)
    double absoluteMs = 0;  // ours must stay below this many milliseconds (0: none)
};

// Registers every benchmark on the loaded network; `peerDatabase` is the SQLite file.
std::vector<Comparison> registerBenchmarks(const std::filesystem::path& peerDatabase);

} // namespace mocheng::bench
