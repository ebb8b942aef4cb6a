#include "cli/commands.h"

#include "data/record.h"
#include "query/all_fares.h"
#include "query/query_texts.h"
#include "query/station_suggest.h"
#include "text/gb2312.h"

#include <ostream>

namespace mocheng::cli {
namespace {

using query::Input;
using query::Outcome;
using query::QuerySession;

// Sets an input from a UTF-8 word; a word with no GB2312 form has told the user already.
bool set(QuerySession& s, Input which, const std::string& word) { return s.setInput(which, word); }

} // namespace

// A station word of letters only is pinyin initials: the first station the drop-down
// offers is taken, as Enter takes it, and `notes` names it and the others offered. The
// word to use (UTF-8), or nullopt when no station has the letters (a message says so).
std::optional<std::string> stationWord(QuerySession& s, const std::string& word, std::ostream& notes) {
    if (!query::typedAsInitials(word)) return word;
    const query::InitialsResolution r = query::resolveInitials(s.database(), word);
    const std::string letters(data::trimLeft(data::trimRight(word)));
    if (r.offered.empty()) {
        s.inform(query::noStationForInitials(letters));
        return std::nullopt;
    }
    const std::string taken = text::toUtf8(r.taken());
    notes << "mocheng-cli: " << letters << " taken as " << taken;
    for (std::size_t i = 1; i < r.offered.size(); ++i)
        notes << (i == 1 ? " (also matched: " : ", ") << text::toUtf8(r.offered[i]);
    notes << (r.offered.size() > 1 ? ")\n" : "\n");
    return taken;
}

namespace {

bool setStation(QuerySession& s, Input which, const std::string& word, std::ostream& notes) {
    const std::optional<std::string> w = stationWord(s, word, notes);
    return w && set(s, which, *w);
}

// A station text too short to search runs no query; the command says why and is refused.
Outcome toldWhyIgnored(QuerySession& s, Outcome o) {
    if (o != Outcome::Ignored) return o;
    s.inform(query::queryTexts().stationTooShort);
    return Outcome::Refused;
}

std::optional<Outcome> stationPair(QuerySession& s, const CliOptions& o, std::ostream& notes,
                                   Outcome (QuerySession::*action)()) {
    if (!setStation(s, Input::Departure, o.args[0], notes) || !setStation(s, Input::Arrival, o.args[1], notes))
        return Outcome::Refused;
    return toldWhyIgnored(s, (s.*action)());
}

std::optional<Outcome> runQuery(QuerySession& s, const CliOptions& o, std::ostream& notes) {
    return stationPair(s, o, notes, &QuerySession::runStationQuery);
}

std::optional<Outcome> runReverse(QuerySession& s, const CliOptions& o, std::ostream& notes) {
    return stationPair(s, o, notes, &QuerySession::runReverseQuery);
}

std::optional<Outcome> runTrain(QuerySession& s, const CliOptions& o, std::ostream& notes) {
    if (!set(s, Input::TrainNumber, o.args[0])) return Outcome::Refused;
    if (o.hasFrom || o.hasTo) {
        if (!setStation(s, Input::Departure, o.from, notes) || !setStation(s, Input::Arrival, o.to, notes))
            return Outcome::Refused;
        return toldWhyIgnored(s, s.runTrainWithStations());
    }
    return s.runTrainNumberQuery();
}

std::optional<Outcome> runStation(QuerySession& s, const CliOptions& o, std::ostream& notes) {
    if (!setStation(s, Input::Station, o.args[0], notes)) return Outcome::Refused;
    return toldWhyIgnored(s, s.runStationTimetable());
}

// Without --via the search stops where the GUI shows the transfer dialog; the caller
// prints its candidates. With --via the choice is the dialog's and both legs are listed.
std::optional<Outcome> runTransfer(QuerySession& s, const CliOptions& o, std::ostream& notes) {
    if (!setStation(s, Input::Departure, o.args[0], notes) || !setStation(s, Input::Arrival, o.args[1], notes))
        return Outcome::Refused;
    // The station the dialog would hand back, resolved before the search like the others.
    std::string via;
    if (o.hasVia) {
        const std::optional<std::string> word = stationWord(s, o.via, notes);
        if (!word) return Outcome::Refused;
        const std::optional<std::string> gb = text::fromUtf8(*word);
        if (!gb) {
            s.inform(query::queryTexts().stationNotGb);
            return Outcome::Refused;
        }
        via.assign(data::trimLeft(data::trimRight(*gb)));
    }
    const Outcome searched = s.runTransferQuery();
    if (searched != Outcome::Ran || !o.hasVia) return searched;
    s.chooseTransferStation(via);
    return s.runTransferLegs();
}

std::optional<Outcome> runFares(QuerySession& s, const CliOptions& o, std::ostream& notes) {
    if (!set(s, Input::TrainNumber, o.args[0]) || !setStation(s, Input::Departure, o.from, notes) ||
        !setStation(s, Input::Arrival, o.to, notes))
        return Outcome::Refused;
    return query::showAllFares(s).outcome;
}

const ListCommand kCommands[] = {
    {"query", 2, 2, runQuery},     {"reverse", 2, 2, runReverse},   {"train", 1, 1, runTrain},
    {"station", 1, 1, runStation}, {"transfer", 2, 2, runTransfer}, {"fares", 1, 1, runFares},
};

} // namespace

const ListCommand* findListCommand(const std::string& name) {
    for (const ListCommand& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

} // namespace mocheng::cli
