#pragma once
// What the transfer search hands to the transfer station dialog and gets back from it.

#include <string>
#include <vector>

namespace mocheng::query {

// One station examined by the transfer search.
struct TransferCandidate {
    int candidateStation = 0; // Stations index
    int kmFromDeparture = 0;  // on the first train found from the departure station; 0 if none
    int kmToArrival = 0;      // on the first train found towards the arrival station; 0 if none
    int arrivingTrains = 0;   // (departure stop, later stop here) pairs of one train
    int departingTrains = 0;  // (stop here, later stop at the arrival station) pairs
};

struct TransferHandover {
    std::string transferFrom;                          // departure text when the search started
    std::string transferTo;                            // arrival text when the search started
    std::string transferStation;                       // the dialog's choice; empty when it was cancelled
    std::vector<TransferCandidate> transferCandidates; // the offer, in order
    int transferCandidateCount = 0;
};

} // namespace mocheng::query
