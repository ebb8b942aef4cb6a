#pragma once
// The commands of mocheng-data, callable in-process so that tests need no subprocess.

#include <ostream>
#include <string>
#include <vector>

namespace mocheng::tools {

// Exit status: 0 done (check: the file is clean), 1 refused or problems found,
// 2 usage error, 3 the data file cannot be used.
int runDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace mocheng::tools
