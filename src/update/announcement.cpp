/*
 * Reads the announced versions and updater addresses from an INI text, compares them with the
 * program's own, words the question to the user and derives the updater's address. isNewer() looks
 * at all four announced versions, while offerText() names only the "shown" pair. An announcement
 * can therefore count as newer although the question lists no version.
 */
#include "update/announcement.h"

#include "update/update_texts.h"

namespace mocheng::update {
namespace {

// Pieces of the decimal text of a version; positions past its end give nothing.
std::string digits(int value, size_t pos, size_t count) {
    // digits(20270115, 4, 2) gives "01". The check is needed because substr throws when the
    // position is past the end.
    const std::string s = std::to_string(value);
    return pos < s.size() ? s.substr(pos, count) : std::string();
}

// 332 -> "3.32": the hundreds written "%d", then the last two digits.
std::string programVersionText(int v) {
    // The last two digits are written one by one to keep a zero: 305 gives "3.05".
    return std::to_string(v / 100) + "." + std::to_string(v / 10 % 10) + std::to_string(v % 10);
}

// 20270115 -> "2027.01.15".
std::string dataVersionText(int v) { return digits(v, 0, 4) + "." + digits(v, 4, 2) + "." + digits(v, 6, 2); }

} // namespace

Announcement readAnnouncement(const IniFile& ini) {
    Announcement a;
    a.programVersion = ini.integer("version", "RJVersion", kMissingVersion);
    a.dataVersion = ini.integer("Version", "SJVersion", kMissingVersion);
    a.shownProgramVersion = ini.integer("version", "RJVersion_z", kMissingVersion);
    a.shownDataVersion = ini.integer("Version", "SJVersion_z", kMissingVersion);
    a.updaterUrl = std::string(ini.text("URL", "RJURL"));
    a.updaterUrl2 = std::string(ini.text("URL", "RJURL2"));
    return a;
}

bool isNewer(const OwnVersions& own, const Announcement& a) {
    // Equal versions are not newer. With own data 20070323, a missing key reads as 100 and does
    // not count.
    return own.data < a.dataVersion || own.program < a.programVersion || own.data < a.shownDataVersion ||
           own.program < a.shownProgramVersion;
}

std::string offerText(const OwnVersions& own, const Announcement& a, Edition edition) {
    std::string versions;
    // Each label appears only if its own version is newer, so the text may name the program, the
    // data, both or neither.
    if (own.program < a.shownProgramVersion)
        versions += texts::newestProgramLabel() + programVersionText(a.shownProgramVersion);
    if (own.data < a.shownDataVersion) versions += texts::newestDataLabel() + dataVersionText(a.shownDataVersion);

    std::string text = texts::newVersionHeading() + texts::dataVersionNotice() + "\r\n\r\n" + versions;
    text += edition == Edition::B ? texts::askUpgradeEditionB() : texts::askUpgradeOnline();
    return text;
}

std::string updaterAddress(std::string_view announcedUrl) {
    const auto slash = announcedUrl.rfind('/');
    // The slash is kept: "a/b/x.exe" gives "a/b/rjxz.exe". Without any slash the result is the
    // bare file name.
    const std::string_view directory =
        slash == std::string_view::npos ? std::string_view{} : announcedUrl.substr(0, slash + 1);
    return std::string(directory) + std::string(kUpdaterFileName);
}

} // namespace mocheng::update
