/*
 * Converts query picks to a short text of three labelled lines and back, so that picks saved
 * beside a damaged image can be used again.
 */
#include "targets.h"

#include <cstdio>
#include <sstream>

namespace mocheng::fuzz {

// date 2026-12-20
// stations 0 12 57
// trains 0 33
std::string picksText(const QueryPicks& picks) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(picks.travelDate.year()),
                  static_cast<unsigned>(picks.travelDate.month()), static_cast<unsigned>(picks.travelDate.day()));
    std::string out = std::string("date ") + date + "\nstations";
    for (int s : picks.stations) out += " " + std::to_string(s);
    out += "\ntrains";
    for (int t : picks.trains) out += " " + std::to_string(t);
    return out + "\n";
}

// Lines may come in any order and unknown labels are skipped. A repeated list adds to the earlier
// one, while a repeated date replaces it.
QueryPicks parsePicks(std::string_view text) {
    QueryPicks picks;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "date") {
            int y = 0;
            unsigned m = 0, d = 0;
            std::string value;
            words >> value;
            // Unless all three numbers are read, the date keeps its initial value.
            if (std::sscanf(value.c_str(), "%d-%u-%u", &y, &m, &d) == 3)
                picks.travelDate = std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
        } else if (what == "stations" || what == "trains") {
            auto& list = what == "stations" ? picks.stations : picks.trains;
            // Reading ends at the first word that is not a number: "0 12 x 57" gives 0 and 12.
            for (int v; words >> v;) list.push_back(v);
        }
    }
    return picks;
}

} // namespace mocheng::fuzz
