#pragma once
// Services of the network generator: a service is one journey run in both directions by
// two trains. Shared by the generator's source files only.

#include "tools/generate_parts.h"

#include <array>
#include <string>
#include <vector>

namespace mocheng::tools::generator {

enum class Kind {
    HighSpeed,
    MultipleUnit,
    Intercity,
    Direct,
    Express,
    Fast,
    Slow,
    Temporary,
    Local
};

struct KindSpec {
    const char* prefix; // of the train numbers; "" for four-digit numbers
    char classCode;
    const char* seats; // classAvailability
    char airCon;
    int minKm, maxKm; // length of the journeys
    int alwaysTop;    // the heaviest cities up to this rank are always served
    int cityPerMille, townPerMille;
    int kmh; // average speed between stops
    int dwellMin, dwellMax;
    int firstHour, lastHour; // of the departure from the first station
    bool fast;               // uses the high-speed stations of a city group
};
const KindSpec& kindSpec(Kind k);

struct PlannedStop {
    int station = 0;
    int km = 0;        // from the first station
    int specialKm = 0; // of those, on lines priced by a fare scale
    bool isCity = false;
    int city = -1;
};
std::vector<PlannedStop> reversed(const std::vector<PlannedStop>& planned);

struct NumberPlan {
    // The numbers of each direction; two when the number changes half way.
    std::array<std::vector<std::string>, 2> directions;
    std::string idSuffix; // keeps the ids of a second version unique
};

struct Service {
    Kind kind = Kind::Fast;
    std::vector<PlannedStop> planned;               // outbound
    std::array<std::vector<PlannedStop>, 2> routes; // per direction
    std::array<TrainSource, 2> trains;              // outbound, return
};

class ServicePlanner {
public:
    ServicePlanner(Random& rnd, const Geography& geo);

    bool drawJourney(Kind kind, int& from, int& to, std::vector<int>& path);
    std::vector<PlannedStop> planStops(Kind kind, const std::vector<int>& path, int from);
    Service makeService(Kind kind, const std::vector<PlannedStop>& planned, NumberPlan numbers);
    void timetable(Kind kind, const std::vector<PlannedStop>& planned, int start, TrainSource& t,
                   const std::vector<std::string>& numbers, int switchAt);
    int departureMinute(Kind kind, const std::vector<PlannedStop>& route);

private:
    Random& rnd_;
    const Geography& geo_;
    std::vector<std::int64_t> cumulativeWeight_;
};

// Running days, validity, rules and tariff codes of a service's trains, and its second
// version after the timetable change (generate_calendar.cpp).
struct Decorations {
    int tariffKmStops = 0; // stops given tariff kilometres so far (the table holds 99999)
    int extras = 0;        // trains given per-category tariffs (the table holds 9999)
};
void decorateService(Random& rnd, Service& s, Decorations& d);
// Fills `second` and returns true for the few services that get one; the caller ends the
// first version the day before the change.
bool makeSecondVersion(Random& rnd, ServicePlanner& planner, const Service& first, Service& second);

} // namespace mocheng::tools::generator
