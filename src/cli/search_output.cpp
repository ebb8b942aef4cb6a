#include "cli/search_output.h"

#include "cli/list_output.h"
#include "data/records.h"
#include "query/export_files.h"
#include "query/transfer_search.h"
#include "text/gb2312.h"
#include "text/terminal_text.h"

namespace mocheng::cli {
namespace {

// Column names, then one line per item, comma-separated fields as the export writes them,
// UTF-8.
void printCsv(std::ostream& out, const query::ResultTable& t) {
    std::string line;
    for (int c = 0; c < t.columnCount(); ++c) query::appendCsvField(line, text::toUtf8(t.columns()[c].name));
    out << line << "\n";
    for (int item = 0; item < t.rowCount(); ++item) {
        line.clear();
        for (int c = 0; c < t.columnCount(); ++c) query::appendCsvField(line, text::toUtf8(t.text(item, c)));
        out << line << "\n";
    }
}

void printTableOrCsv(const OutputTarget& to, const query::ResultTable& t) {
    if (to.format == Format::Csv)
        printCsv(to.out, t);
    else if (t.rowCount() > 0)
        printTable(to.out, t, to.colours);
}

} // namespace

void printCandidates(const OutputTarget& to, const std::string& command, const query::QuerySession& s,
                     const base::RecordingPrompter& messages) {
    const query::TransferHandover& h = s.transferHandover;
    if (to.format == Format::Json) {
        JsonWriter w(to.out, 1);
        w.beginObject();
        writeJsonHead(w, command, s, messages);
        w.key("candidates");
        w.beginArray();
        for (const query::TransferCandidate& c : h.transferCandidates) {
            w.beginObject();
            w.field("station", text::toUtf8(data::stationNameOf(s.db, c.candidateStation)));
            w.field("totalKm", c.kmFromDeparture + c.kmToArrival);
            w.field("kmFromDeparture", c.kmFromDeparture);
            w.field("kmToArrival", c.kmToArrival);
            w.field("arrivingTrains", c.arrivingTrains);
            w.field("departingTrains", c.departingTrains);
            w.endObject();
        }
        w.endArray();
        w.endObject();
        w.finish();
        return;
    }
    printMessages(to.err, messages);
    query::ResultTable t;
    query::fillTransferTable(s.db, h, t);
    printTableOrCsv(to, t);
}

void printDetail(const OutputTarget& to, const std::string& command, const query::QuerySession& s,
                 const base::RecordingPrompter& messages, const query::TrainDetail& d) {
    if (to.format == Format::Json) {
        JsonWriter w(to.out, 1);
        w.beginObject();
        writeJsonHead(w, command, s, messages);
        w.field("title", text::toUtf8(d.title()));
        w.key("stops");
        w.beginArray();
        int seq = 0;
        for (const query::StopLine& l : d.stopLines) {
            w.beginObject();
            w.field("numberAtStop", text::toUtf8(l.numberAtStop));
            w.field("seq", ++seq);
            w.field("lineStation", text::toUtf8(l.lineStation));
            w.field("kmFromFirst", text::toUtf8(l.kmFromFirst));
            w.field("arriveText", text::toUtf8(l.arriveText));
            w.field("departText", text::toUtf8(l.departText));
            w.field("dayLabel", text::toUtf8(l.dayLabel));
            w.field("speedText", text::toUtf8(l.speedText));
            w.field("colour", colourText(l.textColour));
            w.endObject();
        }
        w.endArray();
        w.endObject();
        w.finish();
        return;
    }
    printMessages(to.err, messages);
    if (to.format == Format::Table) to.out << text::toShownUtf8(d.title()) << "\n";
    query::ResultTable t;
    query::fillDetailTable(d, t);
    printTableOrCsv(to, t);
}

void printSuggestions(const OutputTarget& to, const std::string& command, const query::QuerySession& s,
                      const base::RecordingPrompter& messages, const std::vector<std::string_view>& names) {
    if (to.format == Format::Json) {
        JsonWriter w(to.out, 1);
        w.beginObject();
        writeJsonHead(w, command, s, messages);
        w.key("suggestions");
        w.beginArray();
        for (std::string_view n : names) w.value(text::toUtf8(n));
        w.endArray();
        w.endObject();
        w.finish();
        return;
    }
    printMessages(to.err, messages);
    for (std::string_view n : names) to.out << text::toShownUtf8(n) << "\n";
}

} // namespace mocheng::cli
