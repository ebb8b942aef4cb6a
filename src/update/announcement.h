#pragma once
// The version announcement that the maker's update server publishes: an INI text with
// the newest program and data versions and the addresses of the updater.

#include "update/edition.h"
#include "update/ini_file.h"

#include <string>
#include <string_view>

namespace mocheng::update {

// A missing integer key reads as this, so that it never counts as newer.
inline constexpr int kMissingVersion = 100;

struct Announcement {
    int programVersion = kMissingVersion;      // [version] RJVersion, e.g. 331 for 3.31
    int dataVersion = kMissingVersion;         // [Version] SJVersion, yyyymmdd
    int shownProgramVersion = kMissingVersion; // [version] RJVersion_z, the one offered
    int shownDataVersion = kMissingVersion;    // [Version] SJVersion_z
    std::string updaterUrl;                    // [URL] RJURL
    std::string updaterUrl2;                   // [URL] RJURL2, tried when RJURL is unreachable
};

Announcement readAnnouncement(const IniFile& ini);

// The versions of this copy of the program, as integers.
struct OwnVersions {
    int program = 0;
    int data = 0;
};

// True when any of the four announced versions is above ours.
bool isNewer(const OwnVersions& own, const Announcement& a);

// The question put to the user for an edition (GB2312): the heading, the data version
// notice, the newer versions, then the edition's question.
std::string offerText(const OwnVersions& own, const Announcement& a, Edition edition);

// The updater's address: the announced address up to and including its last "/",
// followed by "rjxz.exe".
std::string updaterAddress(std::string_view announcedUrl);

inline constexpr std::string_view kUpdaterFileName = "rjxz.exe";
// The updater's detached Ed25519 signature, published beside it.
inline constexpr std::string_view kSignatureSuffix = ".sig";

} // namespace mocheng::update
