#include "sqlite_peer.h"

#include "data/record.h"
#include "text/gb2312.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace mocheng::bench {

// Set on every connection, as a careful user would: the file mapped instead of read into
// SQLite's own pages, a page cache that holds the whole database, temporary b-trees (the
// sorts) in memory, and no writes.
const char* const kPeerPragmas = R"(PRAGMA mmap_size = 1073741824;
PRAGMA cache_size = -262144;
PRAGMA temp_store = MEMORY;
PRAGMA query_only = ON;
)";

// The parameters are name patterns ("北京*"): a plain city name stands for every station
// whose name begins with it, as its stop range in the data file does.
const char* const kStationToStationSql = R"(
WITH d AS MATERIALIZED (
  SELECT s.id, s.train, s.seq, s.km, s.day, s.depart, s.number, st.name
  FROM stations st JOIN stops s ON s.station = st.id WHERE st.name GLOB ?1),
a AS MATERIALIZED (
  SELECT s.id, s.train, s.seq, s.km, s.day, s.arrive, st.name
  FROM stations st JOIN stops s ON s.station = st.id WHERE st.name GLOB ?2)
SELECT d.number, o.name || '-' || e.name, t.class_code, d.name, d.depart, a.name, a.arrive,
       a.km - d.km, a.day - d.day
FROM d
JOIN a ON a.train = d.train AND a.seq > d.seq
JOIN trains t ON t.id = d.train
JOIN stations o ON o.id = t.origin
JOIN stations e ON e.id = t.terminal
ORDER BY d.id, a.id;)";

// Every train leaving the stations, to its terminal.
const char* const kDeparturesSql = R"(
SELECT s.number, o.name || '-' || e.name, t.class_code, st.name, s.depart, e.name, x.arrive,
       x.km - s.km, x.day - s.day
FROM stations st
JOIN stops s ON s.station = st.id
JOIN trains t ON t.id = s.train
JOIN stops x ON x.id = t.terminal_stop
JOIN stations o ON o.id = t.origin
JOIN stations e ON e.id = t.terminal
WHERE st.name GLOB ?1 AND x.seq > s.seq
ORDER BY s.id;)";

// Every train reaching the stations, from its origin.
const char* const kArrivalsSql = R"(
SELECT x.number, o.name || '-' || e.name, t.class_code, o.name, x.depart, st.name, s.arrive,
       s.km - x.km, s.day - x.day
FROM stations st
JOIN stops s ON s.station = st.id
JOIN trains t ON t.id = s.train
JOIN stops x ON x.id = t.origin_stop
JOIN stations o ON o.id = t.origin
JOIN stations e ON e.id = t.terminal
WHERE st.name GLOB ?1 AND x.seq < s.seq
ORDER BY s.id;)";

// Trains leaving the stations (to their terminal) and trains ending there (from their
// origin), by their time at the station.
const char* const kStationTimetableSql = R"(
SELECT s.number, o.name || '-' || e.name, t.class_code, st.name, s.depart, x2.name, x.arrive,
       x.km - s.km, s.depart AS at_station
FROM stations st
JOIN stops s ON s.station = st.id
JOIN trains t ON t.id = s.train
JOIN stops x ON x.id = t.terminal_stop
JOIN stations x2 ON x2.id = x.station
JOIN stations o ON o.id = t.origin
JOIN stations e ON e.id = t.terminal
WHERE st.name GLOB ?1 AND t.terminal <> s.station
UNION ALL
SELECT x.number, o.name || '-' || e.name, t.class_code, x2.name, x.depart, st.name, s.arrive,
       s.km - x.km, s.arrive
FROM stations st
JOIN stops s ON s.station = st.id
JOIN trains t ON t.id = s.train
JOIN stops x ON x.id = t.origin_stop
JOIN stations x2 ON x2.id = x.station
JOIN stations o ON o.id = t.origin
JOIN stations e ON e.id = t.terminal
WHERE st.name GLOB ?1 AND t.terminal = s.station AND t.origin <> s.station
ORDER BY 9;)";

// Every train whose number has the digits ?1, whatever its letter, from origin to terminal.
const char* const kTrainNumberSql = R"(
SELECT t.numbers, o.name || '-' || e.name, t.class_code, o.name, x.depart, e.name, y.arrive,
       y.km - x.km, y.day - x.day
FROM trains t
JOIN stops x ON x.id = t.origin_stop
JOIN stops y ON y.id = t.terminal_stop
JOIN stations o ON o.id = t.origin
JOIN stations e ON e.id = t.terminal
WHERE t.digits = ?1
ORDER BY t.id;)";

// Transfer candidates between two cities: the stations that trains from the first reach
// and trains to the second leave, with the shortest distances and the trains on each side.
const char* const kTransferSql = R"(
WITH reached AS (
  SELECT x.station, min(x.km - d.km) AS km, count(DISTINCT x.train) AS trains
  FROM stations sd
  JOIN stops d ON d.station = sd.id
  JOIN stops x ON x.train = d.train AND x.seq > d.seq
  WHERE sd.name GLOB ?1
  GROUP BY x.station),
leaving AS (
  SELECT x.station, min(a.km - x.km) AS km, count(DISTINCT x.train) AS trains
  FROM stations sa
  JOIN stops a ON a.station = sa.id
  JOIN stops x ON x.train = a.train AND x.seq < a.seq
  WHERE sa.name GLOB ?2
  GROUP BY x.station)
SELECT s.name, r.km + l.km, r.km, l.km, r.trains, l.trains
FROM reached r
JOIN leaving l ON l.station = r.station
JOIN stations s ON s.id = r.station
ORDER BY 2, s.id;)";

// Station names by the initials typed (a GLOB prefix: "S*").
const char* const kSuggestionsSql = R"(
SELECT name FROM stations WHERE initials GLOB ?1 ORDER BY initials, id;)";

// The stops of a train after its first, with their distance from it: the journeys whose
// fares the all-fares list shows.
const char* const kAllFaresSql = R"(
SELECT x.number, o.name, s.name, x.arrive, x.km - f.km
FROM trains t
JOIN stops f ON f.id = t.origin_stop
JOIN stops x ON x.train = t.id AND x.seq > f.seq
JOIN stations o ON o.id = t.origin
JOIN stations s ON s.id = x.station
WHERE t.first_number = ?1
ORDER BY x.seq;)";

namespace {

using data::Table;

constexpr const char* kSchema = R"(
CREATE TABLE stations(id INTEGER PRIMARY KEY, name TEXT NOT NULL, initials TEXT NOT NULL);
CREATE TABLE trains(id INTEGER PRIMARY KEY, numbers TEXT NOT NULL, first_number TEXT NOT NULL,
                    digits INTEGER NOT NULL, class_code TEXT NOT NULL,
                    origin INTEGER NOT NULL, terminal INTEGER NOT NULL,
                    origin_stop INTEGER NOT NULL, terminal_stop INTEGER NOT NULL,
                    valid_from TEXT NOT NULL, valid_to TEXT NOT NULL);
CREATE TABLE stops(id INTEGER PRIMARY KEY, station INTEGER NOT NULL, train INTEGER NOT NULL,
                   seq INTEGER NOT NULL, km INTEGER NOT NULL, arrive TEXT NOT NULL,
                   depart TEXT NOT NULL, day INTEGER NOT NULL, number TEXT NOT NULL);
)";
// The indexes a careful user makes for these questions: names (a GLOB prefix uses the
// index), initials, the stops of a station by train and position (the pair walk reads
// nothing else of the departure side), a train's stops in order, and train numbers by
// their digit part and as typed.
constexpr const char* kIndexes = R"(
CREATE UNIQUE INDEX stations_by_name ON stations(name);
CREATE INDEX stations_by_initials ON stations(initials);
CREATE INDEX stops_by_station ON stops(station, train, seq);
CREATE INDEX stops_by_train ON stops(train, seq);
CREATE INDEX trains_by_digits ON trains(digits);
CREATE INDEX trains_by_number ON trains(first_number);
ANALYZE;
)";

void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("sqlite: ") + what + ": " + sqlite3_errmsg(db));
}

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string m = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error("sqlite: " + m);
    }
}

class Insert {
public:
    Insert(sqlite3* db, const char* sql) : db_(db) { check(db, sqlite3_prepare_v2(db, sql, -1, &st_, nullptr), sql); }
    ~Insert() { sqlite3_finalize(st_); }
    Insert& integer(int column, long long v) {
        sqlite3_bind_int64(st_, column, v);
        return *this;
    }
    Insert& text(int column, std::string_view gbText) {
        const std::string utf8 = mocheng::text::toUtf8(data::trimRight(gbText));
        sqlite3_bind_text(st_, column, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    void step() {
        check(db_, sqlite3_step(st_), "insert");
        sqlite3_reset(st_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// The digit part of a train number ("K1339" -> 1339), 0 when it has none.
long long digitsOf(std::string_view number) {
    long long v = 0;
    for (const char c : number)
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    return v;
}

void fill(sqlite3* out, const data::TimetableDb& db) {
    namespace St = data::StationsLayout;
    namespace Tr = data::TrainsLayout;
    namespace Sp = data::StopsLayout;
    using data::field;
    using data::numberField;
    namespace In = data::StationInitialsLayout;
    std::vector<std::string_view> initials(static_cast<std::size_t>(std::max(0, db.recordCount(Table::Stations))));
    for (int i = 0; i < db.recordCount(Table::StationInitials); ++i) {
        const std::string_view r = db.readRecord(Table::StationInitials, i);
        const int station = numberField(r, In::stationIndex);
        if (station >= 0 && station < int(initials.size())) initials[std::size_t(station)] = field(r, In::initials);
    }
    Insert station(out, "INSERT INTO stations VALUES (?1, ?2, ?3)");
    for (int i = 0; i < db.recordCount(Table::Stations); ++i)
        station.integer(1, i)
            .text(2, field(db.readRecord(Table::Stations, i), St::stationName))
            .text(3, initials[std::size_t(i)])
            .step();
    Insert train(out, "INSERT INTO trains VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    for (int i = 0; i < db.recordCount(Table::Trains); ++i) {
        const std::string_view r = db.readRecord(Table::Trains, i);
        const std::string_view numbers = data::trimRight(field(r, Tr::trainNumbers));
        const std::string_view first = numbers.substr(0, numbers.find('/'));
        train.integer(1, i)
            .text(2, numbers)
            .text(3, first)
            .integer(4, digitsOf(first))
            .text(5, field(r, Tr::classCode))
            .integer(6, numberField(r, Tr::originStation))
            .integer(7, numberField(r, Tr::terminalStation))
            .integer(8, numberField(r, Tr::originStop))
            .integer(9, numberField(r, Tr::terminalStop))
            .text(10, field(r, Tr::validFrom))
            .text(11, field(r, Tr::validTo))
            .step();
    }
    Insert stop(out, "INSERT INTO stops VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    for (int i = 0; i < db.recordCount(Table::Stops); ++i) {
        const std::string_view r = db.readRecord(Table::Stops, i);
        stop.integer(1, i)
            .integer(2, numberField(r, Sp::stationIndex))
            .integer(3, numberField(r, Sp::trainIndex))
            .integer(4, numberField(r, Sp::stopSeq))
            .integer(5, numberField(r, Sp::km))
            .text(6, field(r, Sp::arriveTime))
            .text(7, field(r, Sp::departTime))
            .integer(8, numberField(r, Sp::dayOffset))
            .text(9, data::trimLeft(field(r, Sp::stopTrainNumber)))
            .step();
    }
}

} // namespace

void writePeerDatabase(const data::TimetableDb& db, const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    sqlite3* out = nullptr;
    if (sqlite3_open(file.c_str(), &out) != SQLITE_OK) {
        sqlite3_close(out);
        throw std::runtime_error("sqlite: cannot create " + file.string());
    }
    try {
        exec(out, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
        exec(out, kSchema);
        exec(out, "BEGIN");
        fill(out, db);
        exec(out, "COMMIT");
        exec(out, kIndexes);
        exec(out, "VACUUM");
    } catch (...) {
        sqlite3_close(out);
        throw;
    }
    sqlite3_close(out);
}

PeerQuery::PeerQuery(const std::filesystem::path& file, const char* sql) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        throw std::runtime_error("sqlite: cannot open " + file.string());
    }
    exec(db_, kPeerPragmas);
    check(db_, sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr), "prepare");
}

PeerQuery::~PeerQuery() {
    sqlite3_finalize(statement_);
    sqlite3_close(db_);
}

int PeerQuery::run(const std::string& first, const std::string& second, std::uint64_t& sum) {
    sqlite3_reset(statement_);
    sqlite3_bind_text(statement_, 1, first.data(), int(first.size()), SQLITE_STATIC);
    if (sqlite3_bind_parameter_count(statement_) >= 2)
        sqlite3_bind_text(statement_, 2, second.data(), int(second.size()), SQLITE_STATIC);
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement_)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(statement_); ++c) {
            const unsigned char* t = sqlite3_column_text(statement_, c);
            sum += t ? std::uint64_t(t[0]) + std::uint64_t(sqlite3_column_bytes(statement_, c)) : 0;
        }
    }
    check(db_, rc, "step");
    return rows;
}

std::string patternOf(const std::string& utf8Name) { return utf8Name + "*"; }

std::string withNames(const char* sql, const std::string& first, const std::string& second) {
    auto quoted = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
        return q + "'";
    };
    std::string out = std::string(kPeerPragmas) + sql;
    for (const auto& [marker, value] :
         {std::pair{std::string("?1"), quoted(first)}, std::pair{std::string("?2"), quoted(second)}})
        for (std::size_t at; (at = out.find(marker)) != std::string::npos;) out.replace(at, marker.size(), value);
    return out;
}

} // namespace mocheng::bench
