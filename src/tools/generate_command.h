#pragma once
// The `generate` command of mocheng-data, callable in-process like the others.

#include <ostream>
#include <string>
#include <vector>

namespace mocheng::tools {

// args: "generate" "--seed" N OUTDIR. Exit status 0 written, 1 failed, 2 usage error.
int runGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace mocheng::tools
