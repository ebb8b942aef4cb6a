#pragma once
// The bodies of the fuzz targets. The libFuzzer programs in fuzz/ call them with the
// fuzzer's bytes; tests/robustness replays the committed crash inputs through the same
// functions in the normal build, so a crash once fixed stays fixed.
//
// A target returns normally on any input. A broken promise of the code under test (a
// view outside the store, text that is not UTF-8, a row that points nowhere) goes to the
// check handler; an out-of-bounds read or undefined behaviour is the sanitizers' to catch.

#include "data/timetable_db.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace mocheng::fuzz {

// Called with a short description of the broken promise. The default aborts, which is
// what libFuzzer needs to record the input; the tests install one that fails the test.
using CheckHandler = void (*)(const char* what);
void setCheckHandler(CheckHandler handler);
void check(bool ok, const char* what);

// The loader on arbitrary bytes, then everything a program does with a file it accepted:
// the validator, record access and the record parsers on every record.
void loaderTarget(std::string_view bytes);

// mocheng-data dump of whatever the loader accepts: it reads every record it can reach.
void dumpTarget(std::string_view bytes);

// The text boundary on arbitrary bytes: GB2312 -> UTF-8 and UTF-8 -> GB2312.
void textTarget(std::string_view bytes);

// The INI reader and what the update makes of an announcement.
void iniTarget(std::string_view bytes);

// mocheng-data build on source files from memory: `bytes` is the text of stations.csv,
// and a line "@@ NAME" starts the text of the source file NAME. A refusal is one short
// line safe to print; a built file loads, passes the check and survives dump and build.
void sourcesTarget(std::string_view bytes);

// mocheng-cli on a command line: one word a line of `bytes`, run on the data file
// `dataFile` (options that name other files or write files are left out). The status is
// one of the contract's, a usage error prints nothing on stdout, JSON output parses, and
// neither stream carries a control character.
void cliTarget(std::string_view bytes, const std::string& dataFile);

// The skin theme reader with `bytes` as theme2.ini beside the bitmaps in `themeDir`.
// Built only where Qt Gui is found (no display needed: it reads files and images).
void skinThemeTarget(std::string_view bytes, const std::string& themeDir);

// ---- Every query kind on a damaged data file --------------------------------------------

// What the queries are asked about: records the damage touched, so the searches walk it.
struct QueryPicks {
    std::vector<int> stations; // Stations indexes (names are read from the damaged file)
    std::vector<int> trains;   // Trains indexes (their numbers, likewise)
    std::chrono::year_month_day travelDate{std::chrono::year{2026} / 12 / 20};
};

struct DamagedFile {
    std::string image;
    QueryPicks picks;
};

// Applies the mutation program `program` (the fuzzer's bytes) to a clean data file image:
// byte 0 the travel date, byte 1 the seal (mod 4: none, one that matches the damaged tables,
// the clean file's own, a matching one with a byte after its magic changed), then up to
// twelve operations: index fields, ranges, sentinels and text fields of records (by the
// layout tables), the header's table lengths, single bytes and truncation.
DamagedFile damageImage(std::string_view cleanImage, std::string_view program);

// Opens `image` as the programs open their data file (data::openDataFile on a file that
// holds it: an unnamed file in memory).
data::LoadError openDamagedFile(data::TimetableDb& db, const std::string& image);

// Runs every query kind of the query page on `db`: station to station both ways, the
// one-sided walks, the train number with and without stations, the station timetable,
// the transfer search and both legs, all fares, the train detail of listed rows,
// suggestions, filters, a date change and the export texts.
void queryEveryKind(const data::TimetableDb& db, const QueryPicks& picks);

// Damage + open + queries, as the fuzzer runs them. On a national-size file fewer stations
// and trains are asked about, so that each input's work stays bounded.
void damagedFileTarget(std::string_view cleanImage, std::string_view program);

// The ".picks" text stored beside a damaged image fixture, and its reading back.
std::string picksText(const QueryPicks& picks);
QueryPicks parsePicks(std::string_view text);

} // namespace mocheng::fuzz
