/*
 * Runs the build, dump and check commands and reports each outcome as an exit status, with results
 * on out and failures or warnings on err. runDataTool picks the command by its name and argument
 * count. Build compiles the sources in memory, loads the resulting bytes back and validates them,
 * and only then writes the target. Dump and check open an existing data file through the shared
 * load, which accepts a broken seal and leaves each command to report it.
 */
#include "tools/data_tool.h"

#include "data/timetable_db.h"
#include "data/validate.h"
#include "tools/source_reader.h"
#include "tools/source_writer.h"
#include "tools/table_builder.h"
#include "tools/table_dumper.h"

#include <filesystem>
#include <fstream>

namespace mocheng::tools {
namespace {

// generate is listed here but carried out by runGenerate; given to runDataTool, it ends in the
// usage error.
constexpr const char* kUsage =
    "usage: mocheng-data build SOURCEDIR DATAFILE   compile network sources into a data file\n"
    "       mocheng-data dump DATAFILE OUTDIR       write a data file back as sources\n"
    "       mocheng-data check DATAFILE             validate a data file\n"
    "       mocheng-data generate --seed N OUTDIR   write the sources of a national-scale network\n"
    "       mocheng-data --version | --help\n";

// check asks the validator for one more than this, so that exactly 20 problems can be told from a
// longer list.
constexpr std::size_t kShownProblems = 20;

// Writes beside the target and renames, so that a failed build never leaves half a file.
bool writeFile(const std::filesystem::path& path, const std::string& bytes, std::ostream& err) {
    const std::filesystem::path temporary = path.string() + ".part";
    {
        // The stream lives only in this block: its destructor flushes and closes the temporary
        // file before the rename, which must not move a file with bytes still buffered.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            err << "mocheng-data: cannot write " << temporary.string() << "\n";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        err << "mocheng-data: cannot write " << path.string() << ": " << ec.message() << "\n";
        // The message has to be printed first, because this call overwrites ec.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

constexpr std::size_t kShownWarnings = 10;

// Every failure returns 1, and an existing target keeps its old content unless the build gets as
// far as the rename in writeFile.
int build(const std::string& source, const std::string& target, std::ostream& out, std::ostream& err) {
    std::string image;
    std::vector<std::string> warnings;
    try {
        image = buildDataFile(readNetworkDirectory(source), &warnings);
    } catch (const SourceError& e) {
        err << "mocheng-data: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "mocheng-data: internal error: " << e.what() << "\n";
        return 1;
    }
    // The builder's own output must pass the check the programs make; anything else is a
    // fault of the builder, not of the sources.
    data::TimetableDb db;
    if (const auto error = db.loadBytes(image)) {
        err << "mocheng-data: internal error: the built file does not load: " << error.message << "\n";
        return 1;
    }
    // One problem is enough to reject the image, and only the first is printed.
    if (const auto problems = data::validateTables(db, 1); !problems.empty()) {
        err << "mocheng-data: internal error: the built file fails its check: " << data::describe(problems[0]) << "\n";
        return 1;
    }
    if (!writeFile(target, image, err)) return 1;
    for (std::size_t i = 0; i < warnings.size() && i < kShownWarnings; ++i)
        err << "mocheng-data: warning: " << warnings[i] << "\n";
    // With 13 warnings the loop prints 10 and this line reports 3 more.
    if (warnings.size() > kShownWarnings)
        err << "mocheng-data: warning: " << warnings.size() - kShownWarnings << " more warnings of the same kind\n";
    out << "built " << target << ": " << db.recordCount(data::Table::Stations) << " stations, "
        << db.recordCount(data::Table::Trains) << " trains, " << db.recordCount(data::Table::Stops) << " stops\n";
    return 0;
}

// A broken seal does not stop check or dump: they are how such a file is looked into.
bool load(const std::string& file, data::TimetableDb& db, std::ostream& err) {
    if (const auto error = db.loadFile(file, data::SealCheck::Report)) {
        err << "mocheng-data: " << error.message << "\n";
        return false;
    }
    return true;
}

std::string sealText(const data::TimetableDb& db) {
    switch (db.sealState()) {
    case data::SealState::Intact: return "seal: intact (XXH3-64)";
    case data::SealState::Broken: return "seal: broken, " + db.sealProblem();
    case data::SealState::None: break;
    }
    return "seal: none (a file of another builder, or from before seals)";
}

int dump(const std::string& file, const std::string& dir, std::ostream& out, std::ostream& err) {
    data::TimetableDb db;
    if (!load(file, db, err)) return 3;
    if (db.sealState() == data::SealState::Broken)
        err << "mocheng-data: warning: " << file << ": " << sealText(db)
            << "; the sources hold what the file holds now\n";
    try {
        writeNetworkDirectory(dumpNetwork(db), dir);
    } catch (const SourceError& e) {
        err << "mocheng-data: " << e.what() << "\n";
        return 1;
    }
    out << "dumped " << file << " into " << dir << "\n";
    return 0;
}

// Table problems or a broken seal make the status 1; format notes are printed but leave it
// unchanged.
int check(const std::string& file, std::ostream& out, std::ostream& err) {
    data::TimetableDb db;
    if (!load(file, db, err)) return 3;
    out << sealText(db) << "\n";
    for (const data::Problem& note : data::formatNotes(db)) out << "note: " << data::describe(note) << "\n";
    // Of up to 21 problems requested, 20 are printed; the 21st only makes the summary say "more
    // than 20".
    const auto problems = data::validateTables(db, kShownProblems + 1);
    for (std::size_t i = 0; i < problems.size() && i < kShownProblems; ++i) out << data::describe(problems[i]) << "\n";
    const bool broken = db.sealState() == data::SealState::Broken;
    if (problems.empty() && !broken) {
        out << file << ": clean (data version " << db.dataVersion() << ")\n";
        return 0;
    }
    // The summary joins up to two parts: a broken seal and one problem give "the seal is broken,
    // and 1 problem".
    err << "mocheng-data: " << file << ": ";
    if (broken) err << "the seal is broken" << (problems.empty() ? "" : ", and ");
    if (!problems.empty())
        err << (problems.size() > kShownProblems ? "more than " + std::to_string(kShownProblems)
                                                 : std::to_string(problems.size()))
            << " problem" << (problems.size() == 1 ? "" : "s");
    err << "\n";
    return 1;
}

} // namespace

int runDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? "" : args[0];
    // The sizes count the command word itself, so build with its two paths has 3. A wrong count
    // matches no branch and falls through to the usage text and status 2.
    if (command == "build" && args.size() == 3) return build(args[1], args[2], out, err);
    if (command == "dump" && args.size() == 3) return dump(args[1], args[2], out, err);
    if (command == "check" && args.size() == 2) return check(args[1], out, err);
    if (command == "--help" || command == "-h") {
        out << kUsage;
        return 0;
    }
    if (command == "--version") {
        const std::string_view v = data::kProgramVersion;
        // Puts a point after the first character, so "12" would print as 1.2. substr(1) throws on
        // an empty string, so the version needs at least one character.
        out << "mocheng-data (陌程时刻表) " << v.substr(0, 1) << "." << v.substr(1) << "\n";
        return 0;
    }
    err << kUsage;
    return 2;
}

} // namespace mocheng::tools
