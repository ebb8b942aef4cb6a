#pragma once
// Builds a small kelu.dll image in memory from a readable description: stations by name,
// trains with their stops and running-day rules. Records are written through the layout
// tables; stations are sorted by name and stops grouped by station, as the file has them.

#include "data/timetable_db.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace mocheng::query::testing {

// UTF-8 -> GB2312 and back, for readable test sources and failure messages.
std::string g(std::string_view utf8);
std::string u(std::string_view gb);

struct StopSpec {
    StopSpec(std::string station_, std::string arrive_, std::string depart_, int day_, int km_,
             std::string number_ = {}, std::optional<std::array<int, 7>> tariffKm_ = {})
        : station(std::move(station_)), arrive(std::move(arrive_)), depart(std::move(depart_)), day(day_), km(km_),
          number(std::move(number_)), tariffKm(tariffKm_) {}

    std::string station; // UTF-8
    std::string arrive;  // HHMM; empty = four blanks
    std::string depart;  // HHMM; empty = four blanks
    int day = 0;
    int km = 0;
    std::string number; // number at this stop; empty = the train's first number
    std::optional<std::array<int, 7>> tariffKm;
};

struct RuleSpec {
    RuleSpec(std::string from_, std::string to_, char kind_, std::string pattern_ = "1", int cycle_ = 1,
             std::string station_ = {}, std::string arrive_ = "0000", std::string depart_ = "0000")
        : from(std::move(from_)), to(std::move(to_)), kind(kind_), pattern(std::move(pattern_)), cycle(cycle_),
          station(std::move(station_)), arrive(std::move(arrive_)), depart(std::move(depart_)) {}

    std::string from, to; // yyyymmdd
    char kind = '0';
    std::string pattern = "1";
    int cycle = 1;
    std::string station;                          // UTF-8, for P, Q and R
    std::string arrive = "0000", depart = "0000"; // P: new times HHMM
};

struct TrainSpec {
    std::string numbers; // full number text, "K1/K2"
    char classCode = '2';
    char airConditioned = '1';
    int cycleDays = 1;
    std::string dayPattern = "1";
    std::string validFrom = "20260101";
    std::string validTo = "20271231";
    std::vector<StopSpec> stops;
    std::vector<RuleSpec> rules;
    // Raw field overrides for damaged or unusual trains.
    std::optional<std::string> originStop, terminalStop;
    std::optional<std::string> originStation, terminalStation; // UTF-8 names
};

class NetworkBuilder {
public:
    void addStation(std::string utf8Name) { extraStations_.push_back(std::move(utf8Name)); }
    // The stop range of `station` also takes in the stops of `other` (and of any station
    // sorted between them), as the data may have it.
    void widenRange(std::string station, std::string other) {
        widened_.emplace_back(std::move(station), std::move(other));
    }
    NetworkBuilder& add(TrainSpec t) {
        trains_.push_back(std::move(t));
        return *this;
    }
    // Convenience: a train through `stops` given as {name, arrive, depart, day, km}.
    NetworkBuilder& train(std::string numbers, std::vector<StopSpec> stops) {
        TrainSpec t;
        t.numbers = std::move(numbers);
        t.stops = std::move(stops);
        return add(std::move(t));
    }

    std::string image() const;
    // Loads the image into `db` (asserting success).
    void load(data::TimetableDb& db) const;

private:
    std::vector<std::string> extraStations_;
    std::vector<TrainSpec> trains_;
    std::vector<std::pair<std::string, std::string>> widened_;
};

} // namespace mocheng::query::testing
