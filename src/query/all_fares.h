#pragma once
// 所有票价 (1016): the fares of one train from a boarding station to each later stop, one
// row per pair of stops, each priced as a station-to-station row.
//
// The station texts choose the listing:
//   departure given or both empty   faresFromStation (empty: from the train's first station)
//   arrival only                    faresToStation
//   both given                      faresBetweenStations
// A stop matches a typed text when its station name begins with it, so a text that begins
// the names of two stops of the route lists the fares from (or to) both.

#include "query/query_session.h"

#include <string_view>

namespace mocheng::query {

struct AllFaresResult {
    Outcome outcome = Outcome::Ran;
    // The arrival box is emptied on screen when both stations were given; the session's
    // arrivalText itself is restored to what it was.
    bool arrivalBoxEmptied = false;
};

// The button handler: reads trainNumberText, departureText and arrivalText of the
// session, sets queryMode 3, lists the rows and restores the two station texts.
AllFaresResult showAllFares(QuerySession& session);

// The three listings. Each reads the train number again and fills the list; `Ignored`
// when the number cannot be looked up (too long, no bucket), the list then unchanged.
Outcome faresFromStation(QuerySession& session);
Outcome faresToStation(QuerySession& session);
Outcome faresBetweenStations(QuerySession& session, std::string_view arrivalPrefix);

} // namespace mocheng::query
