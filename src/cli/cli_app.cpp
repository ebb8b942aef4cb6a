#include "cli/cli_app.h"

#include "cli/cli_options.h"
#include "data/timetable_db.h"

#include <nlohmann/json.hpp>

#include <iomanip>
#include <ostream>

namespace mocheng::cli {
namespace {

struct Context {
    const CliOptions& options;
    std::ostream& out;
    std::ostream& err;
    const CliEnvironment& env;
    data::TimetableDb db;
};

int openData(Context& c) {
    const std::filesystem::path path = c.options.dataPath.empty()
                                           ? data::dataFilePath(c.env.programDir)
                                           : std::filesystem::path(c.options.dataPath);
    if (data::LoadError e = c.db.loadFile(path)) {
        c.err << "mocheng-cli: " << e.message << "\n";
        return kBadData;
    }
    return kOk;
}

std::string shownProgramVersion() {
    const std::string_view v = data::kProgramVersion;
    return std::string(v.substr(0, 1)) + "." + std::string(v.substr(1));
}

int commandInfo(Context& c) {
    if (c.options.format == Format::Json) {
        nlohmann::ordered_json j;
        j["command"] = "info";
        j["programVersion"] = std::string(data::kProgramVersion);
        j["dataVersion"] = c.db.dataVersion();
        nlohmann::ordered_json counts = nlohmann::ordered_json::object();
        for (int t = 0; t < data::kTableCount; ++t)
            counts[std::string(data::kTableName[t])] = c.db.recordCount(t);
        j["counts"] = counts;
        c.out << j.dump(2) << "\n";
        return kOk;
    }
    c.out << "program version  " << shownProgramVersion() << "\n";
    c.out << "data version     " << c.db.dataVersion() << "\n";
    for (int t = 0; t < data::kTableCount; ++t) {
        c.out << std::left << std::setw(22) << data::kTableName[t] << std::right << std::setw(8)
              << c.db.recordCount(t) << "\n";
    }
    return kOk;
}

} // namespace

int runCli(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
           const CliEnvironment& env) {
    const ParseResult parsed = parseCommandLine(words);
    if (!parsed.error.empty()) {
        if (parsed.error == "help") {
            out << kUsageText;
            return kOk;
        }
        err << "mocheng-cli: " << parsed.error << "\n" << kUsageText;
        return kUsage;
    }
    Context c{parsed.options, out, err, env, {}};
    const std::string& cmd = c.options.command;
    static const char* const known[] = {"info", "query", "reverse", "train", "fares",
                                        "station", "transfer", "suggest"};
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || cmd == k;
    if (!isKnown) {
        err << "mocheng-cli: unknown command: " << cmd << "\n" << kUsageText;
        return kUsage;
    }
    if (int rc = openData(c); rc != kOk) return rc;
    if (cmd == "info") return commandInfo(c);
    err << "mocheng-cli: command not built yet: " << cmd << "\n";
    return kUsage;
}

} // namespace mocheng::cli
