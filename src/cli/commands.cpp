#include "cli/commands.h"

#include "data/record.h"
#include "query/all_fares.h"
#include "query/query_texts.h"
#include "text/gb2312.h"

namespace mocheng::cli {
namespace {

using query::Input;
using query::Outcome;
using query::QuerySession;

// Sets an input from a UTF-8 word; a word with no GB2312 form has told the user already.
bool set(QuerySession& s, Input which, const std::string& word) { return s.setInput(which, word); }

std::optional<Outcome> stationPair(QuerySession& s, const CliOptions& o, Outcome (QuerySession::*action)()) {
    if (!set(s, Input::Departure, o.args[0]) || !set(s, Input::Arrival, o.args[1])) return Outcome::Refused;
    return (s.*action)();
}

std::optional<Outcome> runQuery(QuerySession& s, const CliOptions& o) {
    return stationPair(s, o, &QuerySession::runStationQuery);
}

std::optional<Outcome> runReverse(QuerySession& s, const CliOptions& o) {
    return stationPair(s, o, &QuerySession::runReverseQuery);
}

std::optional<Outcome> runTrain(QuerySession& s, const CliOptions& o) {
    if (!set(s, Input::TrainNumber, o.args[0])) return Outcome::Refused;
    if (o.hasFrom || o.hasTo) {
        if (!set(s, Input::Departure, o.from) || !set(s, Input::Arrival, o.to)) return Outcome::Refused;
        return s.runTrainWithStations();
    }
    return s.runTrainNumberQuery();
}

std::optional<Outcome> runStation(QuerySession& s, const CliOptions& o) {
    if (!set(s, Input::Station, o.args[0])) return Outcome::Refused;
    return s.runStationTimetable();
}

// Without --via the search stops where the GUI shows the transfer dialog; the caller
// prints its candidates. With --via the choice is the dialog's and both legs are listed.
std::optional<Outcome> runTransfer(QuerySession& s, const CliOptions& o) {
    if (!set(s, Input::Departure, o.args[0]) || !set(s, Input::Arrival, o.args[1])) return Outcome::Refused;
    const Outcome searched = s.runTransferQuery();
    if (searched != Outcome::Ran || !o.hasVia) return searched;
    const std::optional<std::string> via = text::fromUtf8(o.via);
    if (!via) {
        s.prompter.inform(query::queryTexts().stationNotGb);
        return Outcome::Refused;
    }
    s.transferHandover.transferStation.assign(data::trimLeft(data::trimRight(*via)));
    return s.runTransferLegs();
}

std::optional<Outcome> runFares(QuerySession& s, const CliOptions& o) {
    if (!set(s, Input::TrainNumber, o.args[0]) || !set(s, Input::Departure, o.from) ||
        !set(s, Input::Arrival, o.to))
        return Outcome::Refused;
    return query::showAllFares(s).outcome;
}

const ListCommand kCommands[] = {
    {"query", 2, 2, runQuery},
    {"reverse", 2, 2, runReverse},
    {"train", 1, 1, runTrain},
    {"station", 1, 1, runStation},
    {"transfer", 2, 2, runTransfer},
    {"fares", 1, 1, runFares},
};

} // namespace

const ListCommand* findListCommand(const std::string& name) {
    for (const ListCommand& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

} // namespace mocheng::cli
