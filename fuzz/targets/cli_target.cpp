/*
 * Turns fuzzer text into a command line, one argument per line, runs the CLI in-process on it and
 * checks the exit status, both output streams and any JSON. Arguments that name files are dropped
 * before the run, so the data file given by the caller stays the one in use.
 */
#include "cli/cli_app.h"
#include "targets.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

namespace mocheng::fuzz {
namespace {

// Options that name a file to read or write: the target runs on its own data file and
// writes nothing.
bool namesAFile(std::string_view w) { return w == "--data" || w == "--ics" || w == "--output"; }
bool writesAFile(std::string_view w) { return w == "--export" || w == "--export-text"; }

// No control character but line ends.
bool printable(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == '\n' || b == '\r') continue;
        if (b < 0x20 || b == 0x7F) return false;
        // UTF-8 writes U+0080 to U+009F as C2 80 to C2 9F, so C2 before a byte below A0 is also a
        // control character; C2 A0, a no-break space, passes.
        if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) return false;
    }
    return true;
}

} // namespace

void cliTarget(std::string_view bytes, const std::string& dataFile) {
    std::vector<std::string> words{"--data", dataFile};
    // The limit includes the two words already there, so the input adds at most 22; an empty line
    // becomes an empty argument.
    while (!bytes.empty() && words.size() < 24) {
        const std::size_t end = bytes.find('\n');
        const std::string_view w = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
        if (namesAFile(w)) {
            const std::size_t next = bytes.find('\n'); // and its value
            bytes = next == std::string_view::npos ? std::string_view{} : bytes.substr(next + 1);
            continue;
        }
        if (writesAFile(w)) continue;
        words.emplace_back(w);
    }
    std::ostringstream out, err;
    cli::CliEnvironment env;
    env.programDir = std::filesystem::path(dataFile).parent_path();
    env.today = std::chrono::year{2026} / 12 / 20;
    const int status = cli::runCli(words, out, err, env);

    check(status >= 0 && status <= 3, "an exit status outside the contract");
    check(status != 2 || out.str().empty(), "a usage error that printed on stdout");
    check(printable(err.str()), "a control character on stderr");
    check(printable(out.str()), "a control character on stdout");
    bool reasonInJson = false;
    if (!out.str().empty() && out.str()[0] == '{') {
        // The false makes parse return a discarded value instead of throwing, so malformed text
        // reaches the check.
        const auto j = nlohmann::json::parse(out.str(), nullptr, false);
        check(!j.is_discarded(), "JSON output that does not parse");
        reasonInJson = !j.is_discarded() && j.contains("messages") && !j["messages"].empty();
    }
    // A refusal says why: on stderr, or in JSON among the messages.
    check(status == 0 || !err.str().empty() || reasonInJson, "a failure without a reason");
}

} // namespace mocheng::fuzz
