#pragma once
// The trips of the network around one travel date, as the journey planner reads them:
// every run of every train that may be boarded on the travel date or the days after it,
// with its served stops and their times in minutes from the travel date's midnight.
//
// Built once per travel date and reused by every search on that date. Whether a run
// exists, which stops it serves and at what times is decided by the query layer's own
// running-day steps, exactly as a station-to-station row with --running-only is judged.

#include "data/timetable_db.h"

#include <chrono>
#include <span>
#include <vector>

namespace mocheng::journey {

struct TripStop {
    int station = 0; // Stations index
    int arrive = 0;  // minutes from the travel date's midnight
    int depart = 0;
    int stopRecord = 0; // Stops index, for the fares and the detail window
};

// One run of one train: the train left its first station `originDay` days after the
// travel date (negative: before it).
struct Trip {
    int train = 0; // Trains index
    int originDay = 0;
    int firstStop = 0; // into stops()
    int stopCount = 0;
};

// Between two consecutive served stops of one trip.
struct Connection {
    int trip = 0;
    int pos = 0;          // the departure stop, counted within the trip
    int from = 0, to = 0; // Stations indexes
    int depart = 0, arrive = 0;
};

class DayNetwork {
public:
    // A leg may be boarded on the travel date and the two days after it; the trips riding
    // on past that are kept whole.
    static constexpr int kBoardingDays = 3;
    static constexpr int kBoardingEnd = kBoardingDays * 1440;

    DayNetwork(const data::TimetableDb& db, std::chrono::year_month_day date);
    // No trips at all: what a search that was refused before it began reads.
    static DayNetwork empty(const data::TimetableDb& db, std::chrono::year_month_day date);

    const data::TimetableDb& db() const { return *db_; }
    std::chrono::year_month_day date() const { return date_; }
    std::span<const Trip> trips() const { return trips_; }
    std::span<const TripStop> stopsOf(const Trip& t) const {
        return std::span<const TripStop>(stops_).subspan(static_cast<std::size_t>(t.firstStop),
                                                         static_cast<std::size_t>(t.stopCount));
    }
    std::span<const TripStop> stopsOf(int trip) const { return stopsOf(trips_[static_cast<std::size_t>(trip)]); }
    // Latest departure first; within one trip a later connection comes first.
    std::span<const Connection> connections() const { return connections_; }

    int stationCount() const { return stationCount_; }
    // The other stations of the station's city (the transfer search's city groups).
    std::span<const int> cityMates(int station) const;

private:
    struct NoTrips {};
    DayNetwork(const data::TimetableDb& db, std::chrono::year_month_day date, NoTrips);
    void addTrain(int trainIndex);
    void sortConnections();
    void buildCities();

    const data::TimetableDb* db_;
    std::chrono::year_month_day date_;
    int stationCount_ = 0;
    std::vector<Trip> trips_;
    std::vector<TripStop> stops_;
    std::vector<Connection> connections_;
    std::vector<int> mateFirst_; // per station, into mates_; one past the end at the back
    std::vector<int> mates_;
};

} // namespace mocheng::journey
