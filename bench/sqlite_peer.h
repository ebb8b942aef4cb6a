#pragma once
// The peer a user might pick instead: the same network in an SQLite database with the
// indexes and connection settings a careful user would choose, answering each benchmarked
// question with SQL. Names are UTF-8 there, as any SQLite user would keep them.

#include "data/timetable_db.h"

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace mocheng::bench {

// The questions, with GLOB patterns of the station names as parameters ?1 (and ?2):
// `patternOf` of a typed name takes in the stations its stop range in the data file
// covers (a city's plain name covers the stations whose names begin with it). The train
// number takes the digits, the suggestions a pattern of initials, all fares the number.
extern const char* const kStationToStationSql;
extern const char* const kDeparturesSql;
extern const char* const kArrivalsSql;
extern const char* const kStationTimetableSql;
extern const char* const kTrainNumberSql;
extern const char* const kTransferSql;
extern const char* const kSuggestionsSql;
extern const char* const kAllFaresSql;
// Set on every connection before a question is asked.
extern const char* const kPeerPragmas;

// Writes the database from the data file (replacing `file`).
void writePeerDatabase(const data::TimetableDb& db, const std::filesystem::path& file);

class PeerQuery {
public:
    PeerQuery(const std::filesystem::path& file, const char* sql);
    ~PeerQuery();
    PeerQuery(const PeerQuery&) = delete;
    PeerQuery& operator=(const PeerQuery&) = delete;

    // Runs the statement with the given UTF-8 names and reads every column of every row;
    // returns the number of rows (and a checksum through `sum`).
    int run(const std::string& first, const std::string& second, std::uint64_t& sum);

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

std::string patternOf(const std::string& utf8Name);

// The connection settings and the statement with the patterns written in, for the sqlite3
// command line.
std::string withNames(const char* sql, const std::string& first, const std::string& second);

} // namespace mocheng::bench
