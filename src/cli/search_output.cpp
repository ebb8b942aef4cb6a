#include "cli/search_output.h"

#include "cli/list_output.h"
#include "data/records.h"
#include "query/transfer_search.h"
#include "text/gb2312.h"

#include <nlohmann/json.hpp>

namespace mocheng::cli {
namespace {

// Column names, then one line per item, comma-separated, UTF-8.
void printCsv(std::ostream& out, const query::ResultTable& t) {
    for (int c = 0; c < t.columnCount(); ++c) out << text::toUtf8(t.columns()[c].name) << ',';
    out << "\n";
    for (int item = 0; item < t.rowCount(); ++item) {
        for (int c = 0; c < t.columnCount(); ++c) out << text::toUtf8(t.text(item, c)) << ',';
        out << "\n";
    }
}

void printTableOrCsv(const OutputTarget& to, const query::ResultTable& t) {
    if (to.format == Format::Csv) printCsv(to.out, t);
    else if (t.rowCount() > 0) printTable(to.out, t, to.colours);
}

} // namespace

void printCandidates(const OutputTarget& to, const std::string& command, const query::QuerySession& s,
                     const query::RecordingPrompter& messages) {
    const query::TransferHandover& h = s.transferHandover;
    if (to.format == Format::Json) {
        nlohmann::ordered_json j = jsonHead(command, s, messages);
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const query::TransferCandidate& c : h.transferCandidates) {
            list.push_back({{"station", text::toUtf8(data::stationNameOf(s.db, c.candidateStation))},
                            {"totalKm", c.kmFromDeparture + c.kmToArrival},
                            {"kmFromDeparture", c.kmFromDeparture},
                            {"kmToArrival", c.kmToArrival},
                            {"arrivingTrains", c.arrivingTrains},
                            {"departingTrains", c.departingTrains}});
        }
        j["candidates"] = list;
        to.out << j.dump(1) << "\n";
        return;
    }
    printMessages(to.err, messages);
    query::ResultTable t;
    query::fillTransferTable(s.db, h, t);
    printTableOrCsv(to, t);
}

void printDetail(const OutputTarget& to, const std::string& command, const query::QuerySession& s,
                 const query::RecordingPrompter& messages, const query::TrainDetail& d) {
    if (to.format == Format::Json) {
        nlohmann::ordered_json j = jsonHead(command, s, messages);
        j["title"] = text::toUtf8(d.title());
        nlohmann::ordered_json stops = nlohmann::ordered_json::array();
        int seq = 0;
        for (const query::StopLine& l : d.stopLines) {
            stops.push_back({{"numberAtStop", text::toUtf8(l.numberAtStop)},
                             {"seq", ++seq},
                             {"lineStation", text::toUtf8(l.lineStation)},
                             {"kmFromFirst", text::toUtf8(l.kmFromFirst)},
                             {"arriveText", text::toUtf8(l.arriveText)},
                             {"departText", text::toUtf8(l.departText)},
                             {"dayLabel", text::toUtf8(l.dayLabel)},
                             {"speedText", text::toUtf8(l.speedText)},
                             {"colour", colourText(l.textColour)}});
        }
        j["stops"] = stops;
        to.out << j.dump(1) << "\n";
        return;
    }
    printMessages(to.err, messages);
    if (to.format == Format::Table) to.out << text::toUtf8(d.title()) << "\n";
    query::ResultTable t;
    query::fillDetailTable(d, t);
    printTableOrCsv(to, t);
}

void printSuggestions(const OutputTarget& to, const std::string& command, const query::QuerySession& s,
                      const query::RecordingPrompter& messages, const std::vector<std::string_view>& names) {
    if (to.format == Format::Json) {
        nlohmann::ordered_json j = jsonHead(command, s, messages);
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (std::string_view n : names) list.push_back(text::toUtf8(n));
        j["suggestions"] = list;
        to.out << j.dump(1) << "\n";
        return;
    }
    printMessages(to.err, messages);
    for (std::string_view n : names) to.out << text::toUtf8(n) << "\n";
}

} // namespace mocheng::cli
