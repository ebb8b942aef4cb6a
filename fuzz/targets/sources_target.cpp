/*
 * Builds a data file from source texts packed into the input and holds the build tools to their
 * promises. The bytes are split into named sources, then read and built. A SourceError ends the
 * run once its message is checked; any other exception is reported. A built image must load,
 * validate and come back unchanged through dump and build.
 */
#include "data/validate.h"
#include "targets.h"
#include "text/terminal_text.h"
#include "tools/source_error.h"
#include "tools/source_reader.h"
#include "tools/source_writer.h"
#include "tools/table_builder.h"
#include "tools/table_dumper.h"
#include "view_checks.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace mocheng::fuzz {
namespace {

// A line a terminal shows as it is: no control character, and short (a cell is quoted by
// its start only) after the place it names, "net/FILE:LINE: ", where FILE is as long as
// the file's name.
bool isSafeLine(std::string_view s, const tools::SourceFiles& files) {
    // Bytes are taken as unsigned, so those of multi-byte UTF-8 characters, 0x80 and up, do not
    // count as below 0x20.
    for (unsigned char b : s)
        if (b < 0x20 || b == 0x7F) return false;
    std::size_t place = 0;
    // The longest matching place wins, since one file name can begin with another. For
    // "net/stations.csv" 16 bytes are set aside, so the whole line may have up to 615.
    for (const auto& [name, text] : files.texts) {
        const std::string prefix = files.directory + "/" + text::escapeControlsUtf8(name);
        if (s.rfind(prefix, 0) == 0) place = std::max(place, prefix.size());
    }
    return s.size() - place < 600;
}

tools::SourceFiles sourceFilesOf(std::string_view bytes) {
    tools::SourceFiles files;
    files.directory = "net";
    std::string* current = &files.texts["stations.csv"];
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // The line keeps its newline, so the sources hold the input's bytes unchanged, and each
        // round removes at least one byte.
        const std::string_view line = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1);
        bytes.remove_prefix(line.size());
        if (line.rfind("@@ ", 0) == 0) {
            std::string_view name = line.substr(3);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.remove_suffix(1);
            // Naming a file again continues its text. A name with no lines after it still creates
            // an empty source.
            current = &files.texts[std::string(name)];
        } else {
            current->append(line);
        }
    }
    return files;
}

} // namespace

void sourcesTarget(std::string_view bytes) {
    const tools::SourceFiles files = sourceFilesOf(bytes);
    std::string image;
    std::vector<std::string> warnings;
    try {
        image = tools::buildDataFile(tools::readNetworkSources(files), &warnings);
    } catch (const tools::SourceError& e) {
        const bool safe = isSafeLine(e.what(), files);
        if (!safe) std::fprintf(stderr, "refusal: %s\n", e.what());
        check(safe, "a refusal that is not one short line safe to print");
        return;
    } catch (const std::exception&) {
        check(false, "an error other than a refusal with its place");
        return;
    }
    for (const std::string& w : warnings)
        check(isSafeLine(w, files), "a warning that is not one short line safe to print");

    // What build writes opens, passes the check, and comes back byte for byte through
    // dump and build.
    data::TimetableDb db;
    // loadBytes gives back an error, so a false value means the file loaded.
    check(!db.loadBytes(image), "a built file that does not load");
    if (db.image().empty()) return;
    const auto problems = data::validateTables(db, 1);
    if (!problems.empty()) std::fprintf(stderr, "check: %s\n", data::describe(problems[0]).c_str());
    check(problems.empty(), "a built file that fails its check");
    try {
        const std::string again =
            tools::buildDataFile(tools::readNetworkSources(tools::writeNetworkSources(tools::dumpNetwork(db))));
        check(again == image, "dump and build do not give the built file back");
    } catch (const std::exception&) {
        check(false, "the dump of a built file is refused");
    }
}

} // namespace mocheng::fuzz
