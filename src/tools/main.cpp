/*
 * Passes the arguments after the program name to the generator when the first is "generate",
 * otherwise to the data tool.
 */
#include "tools/data_tool.h"
#include "tools/generate_command.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "generate") return mocheng::tools::runGenerate(args, std::cout, std::cerr);
    return mocheng::tools::runDataTool(args, std::cout, std::cerr);
}
