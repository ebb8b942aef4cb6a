#pragma once
// Journeys with changes between two sets of stations on one travel date: every journey
// whose first train leaves on the travel date at or after a given time and that no other
// journey beats by leaving no earlier, arriving no later and changing no more often.

#include "journey/day_network.h"

#include <optional>
#include <vector>

namespace mocheng::journey {

struct PlanRequest {
    std::vector<int> from, to; // Stations indexes
    std::vector<int> via;      // empty: any journey; else one of them must be called at
    int after = 0;             // minutes after the travel date's midnight
    int maxTransfers = 2;      // 0..3
    int minTransfer = 30;      // minutes between trains at one station
    int cityTransfer = 90;     // minutes between two stations of one city
};

// A ride on one trip from one served stop to a later one (positions within the trip).
struct Leg {
    int trip = 0;
    int fromPos = 0;
    int toPos = 0;
};

struct Journey {
    std::vector<Leg> legs;
    int depart = 0; // minutes from the travel date's midnight
    int arrive = 0;
    int changes() const { return static_cast<int>(legs.size()) - 1; }
};

inline constexpr int kMaxTransfers = 3;

// Sorted by departure, then arrival, then changes; one journey for each such triple.
std::vector<Journey> planJourneys(const DayNetwork& net, const PlanRequest& request);

// The earliest arrival at any of `request.to` leaving one of `request.from` at or after
// `request.after`, changes not counted (maxTransfers and via are not read); nullopt when
// no trip of the network gets there.
std::optional<int> earliestArrival(const DayNetwork& net, const PlanRequest& request);

// The journeys of `all` that no other one of them beats, in the order planJourneys gives.
std::vector<Journey> bestJourneys(std::vector<Journey> all);

} // namespace mocheng::journey
