/*
 * Prints transfer candidates, a train's stops or station suggestions in the format the target asks
 * for. In JSON the messages go into the head of the one object on the output stream, and the
 * function returns early. In the other formats they go to the error stream first, so the output
 * stream carries only the result. Candidates and stops are then filled into a ResultTable, which
 * one helper prints as table or CSV; suggestions are plain lines.
 */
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
    std::string lines, utf8;
    auto field = [&](std::string_view gb) {
        // appendUtf8 adds to its target, so the buffer is emptied first; otherwise each field
        // would begin with the text of the ones before it.
        utf8.clear();
        text::appendUtf8(utf8, gb);
        query::appendCsvField(lines, utf8);
    };
    // Widths are not looked at, so a column of width 0 is exported too. No comma is written here:
    // appendCsvField receives the text so far, and this function adds only the line ends.
    for (int c = 0; c < t.columnCount(); ++c) field(t.columns()[c].name);
    lines += '\n';
    for (int item = 0; item < t.rowCount(); ++item) {
        for (int c = 0; c < t.columnCount(); ++c) field(t.text(item, c));
        lines += '\n';
    }
    out << lines;
}

// An empty list differs by format: CSV still gets its line of column names, the table prints
// nothing.
void printTableOrCsv(const OutputTarget& to, const query::ResultTable& t) {
    if (to.format == Format::Csv)
        printCsv(to.out, t);
    else if (t.rowCount() > 0)
        printTable(to.out, t, to.colours);
}

} // namespace

void printCandidates(const OutputTarget& to, const std::string& command, const query::QuerySession& s,
                     const base::RecordingPrompter& messages) {
    const query::TransferHandover& h = s.transferOffer();
    if (to.format == Format::Json) {
        JsonWriter w(to.out, 1);
        w.beginObject();
        writeJsonHead(w, command, s, messages);
        w.key("candidates");
        w.beginArray();
        for (const query::TransferCandidate& c : h.transferCandidates) {
            w.beginObject();
            w.gbField("station"_key, data::stationNameOf(s.database(), c.candidateStation));
            // The total is made here from the two legs: 120 km to the candidate and 80 km onward
            // give 200.
            w.field("totalKm"_key, c.kmFromDeparture + c.kmToArrival);
            w.field("kmFromDeparture"_key, c.kmFromDeparture);
            w.field("kmToArrival"_key, c.kmToArrival);
            w.field("arrivingTrains"_key, c.arrivingTrains);
            w.field("departingTrains"_key, c.departingTrains);
            w.endObject();
        }
        w.endArray();
        w.endObject();
        // Called last, once the outermost object is closed.
        w.finish();
        return;
    }
    printMessages(to.err, messages);
    query::ResultTable t;
    query::fillTransferTable(s.database(), h, t);
    printTableOrCsv(to, t);
}

void printDetail(const OutputTarget& to, const std::string& command, const query::QuerySession& s,
                 const base::RecordingPrompter& messages, const query::TrainDetail& d) {
    if (to.format == Format::Json) {
        JsonWriter w(to.out, 1);
        w.beginObject();
        writeJsonHead(w, command, s, messages);
        w.gbField("title", d.title());
        w.key("stops");
        w.beginArray();
        int seq = 0;
        for (const query::StopLine& l : d.stopLines) {
            w.beginObject();
            w.gbField("numberAtStop"_key, l.numberAtStop);
            // The position is counted here from 1 in list order, not taken from the stop line.
            w.field("seq"_key, ++seq);
            w.gbField("lineStation"_key, l.lineStation);
            w.gbField("kmFromFirst"_key, l.kmFromFirst);
            w.gbField("arriveText"_key, l.arriveText);
            w.gbField("departText"_key, l.departText);
            w.gbField("dayLabel"_key, l.dayLabel);
            w.gbField("speedText"_key, l.speedText);
            w.field("colour"_key, colourText(l.textColour));
            w.endObject();
        }
        w.endArray();
        w.endObject();
        w.finish();
        return;
    }
    printMessages(to.err, messages);
    // CSV goes without the title so that its first line stays the column names. The table shows it
    // even when there are no stops to list below.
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
        for (std::string_view n : names) w.gbValue(n);
        w.endArray();
        w.endObject();
        w.finish();
        return;
    }
    printMessages(to.err, messages);
    // Table and CSV come out alike here: one name per line, with no column name and no CSV
    // quoting.
    for (std::string_view n : names) to.out << text::toShownUtf8(n) << "\n";
}

} // namespace mocheng::cli
