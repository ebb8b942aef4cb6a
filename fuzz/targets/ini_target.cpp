/*
 * Parses fuzzer bytes as an INI file and checks the lookups, then the update announcement read
 * from it. Lookups pair fixed names with names taken from the input itself, because random text
 * would rarely hit a fixed name. The same parsed file then feeds the announcement, whose versions,
 * offer texts and updater addresses are checked in turn.
 */
#include "targets.h"
#include "update/announcement.h"
#include "update/ini_file.h"
#include "view_checks.h"

#include <string>
#include <vector>

namespace mocheng::fuzz {
namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Section and key names as they appear in the text, a few of each, to look up again.
void namesIn(std::string_view text, std::vector<std::string>& sections, std::vector<std::string>& keys) {
    // Stops once either list holds eight names, fixed ones included, which bounds the
    // section-by-key pairs tried later.
    while (!text.empty() && sections.size() < 8 && keys.size() < 8) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // With no closing bracket, find gives npos and the name runs to the end of the line; "[]"
        // gives an empty name.
        if (!line.empty() && line.front() == '[') sections.emplace_back(line.substr(1, line.find(']') - 1));
        if (const auto eq = line.find('='); eq != std::string_view::npos) keys.emplace_back(line.substr(0, eq));
    }
}

} // namespace

void iniTarget(std::string_view bytes) {
    const update::IniFile ini = update::IniFile::parse(bytes);

    std::vector<std::string> sections{"version", "Version", "URL", "Personality", "Colours"};
    std::vector<std::string> keys{"RJVersion", "SJVersion", "RJURL", "RJURL2", "TopTopHeight"};
    namesIn(bytes, sections, keys);
    for (const std::string& s : sections) {
        for (const std::string& k : keys) {
            const auto v = ini.value(s, k);
            check(ini.value(upper(s), upper(k)) == v, "a lookup that depends on the case of ASCII letters");
            if (!v) continue;
            check(v->find('\n') == std::string_view::npos, "a value that spans lines");
            // As -1 is the fallback, a value that is present must not come back as the fallback
            // either.
            check(ini.integer(s, k, -1) >= 0, "a negative number from a digit text");
        }
    }

    const update::Announcement a = update::readAnnouncement(ini);
    for (int v : {a.programVersion, a.dataVersion, a.shownProgramVersion, a.shownDataVersion})
        check(v >= 0, "a negative announced version");
    // An ordinary pair of versions, then both ends of the non-negative int range.
    for (const update::OwnVersions own :
         {update::OwnVersions{331, 20261218}, update::OwnVersions{0, 0}, update::OwnVersions{INT32_MAX, INT32_MAX}}) {
        update::isNewer(own, a);
        for (update::Edition e : {update::Edition::A, update::Edition::B, update::Edition::C})
            check(!update::offerText(own, a, e).empty(), "an empty offer");
    }
    for (const std::string& url : {a.updaterUrl, a.updaterUrl2}) {
        const std::string address = update::updaterAddress(url);
        // The length is compared first because the subtraction is unsigned: an address shorter
        // than the file name would wrap round to a huge position and make compare throw.
        check(address.size() >= update::kUpdaterFileName.size() &&
                  address.compare(address.size() - update::kUpdaterFileName.size(), std::string::npos,
                                  update::kUpdaterFileName) == 0,
              "an updater address that does not name the updater");
    }
}

} // namespace mocheng::fuzz
