/*
 * Writes the pieces the list output is made of: the opening fields of a JSON document, the rows of
 * a result table as JSON or as aligned terminal text, and the recorded messages. JSON goes
 * straight through a JsonWriter, row by row. The terminal table takes two passes, since no line
 * can be padded before every cell of its columns has been measured. Colours are integers with red
 * in the low byte, and both forms of output unpack them in that order.
 */
#include "cli/list_output.h"

#include "cli/row_json.h"
#include "query/display_columns.h"
#include "text/gb2312.h"
#include "text/terminal_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

namespace mocheng::cli {

// Gives "#rrggbb"; a negative colour becomes black. 0x336699 has 0x99 in its low byte and so reads
// "#996633".
std::string colourText(query::Colour c) {
    if (c < 0) c = 0;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(7, '#');
    for (int k = 0; k < 3; ++k) {
        const int channel = (c >> (8 * k)) & 0xFF; // red is the low byte
        text[static_cast<std::size_t>(1 + 2 * k)] = kHex[channel >> 4];
        text[static_cast<std::size_t>(2 + 2 * k)] = kHex[channel & 0xF];
    }
    return text;
}

// Writes into an object the caller has opened and leaves it open for the caller's own fields. Call
// it after the work is done, since only messages recorded by then are included.
void writeJsonHead(JsonWriter& w, const std::string& command, const query::QuerySession& s,
                   const base::RecordingPrompter& messages) {
    w.field("command", command);
    w.field("queryMode", query::modeNumber(s.mode()));
    const auto& d = s.date();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    w.field("date", date);
    w.gbField("dataVersion", s.database().dataVersion());
    w.key("messages");
    w.beginArray();
    for (const auto& m : messages.messages) {
        w.beginObject();
        w.field("kind", m.kind == base::RecordingPrompter::Message::Kind::Inform ? "inform" : "question");
        w.gbField("text", m.text);
        w.endObject();
    }
    w.endArray();
}

void writeListJson(JsonWriter& w, const query::QuerySession& s) {
    const query::ResultTable& t = s.table();
    w.beginArray();
    for (int item = 0; item < t.rowCount(); ++item) {
        w.beginObject();
        // The item's place in the list is not its row number. Without a matching row the named
        // fields are left out, but the columns and colours are still written.
        const int rowIndex = t.rowIndexOf(item);
        if (rowIndex >= 0 && rowIndex <= s.rows().lastRowIndex()) writeRowFields(w, s.rows().row(rowIndex));
        w.key("columns"_key);
        w.beginArray();
        // Includes columns of width 0, which printTable leaves out.
        for (int c = 0; c < t.columnCount(); ++c) w.gbValue(t.text(item, c));
        w.endArray();
        // The colours of column 0 stand for the whole item.
        w.field("textColour"_key, colourText(t.textColour(item, 0)));
        w.field("backColour"_key, colourText(t.backColour(item, 0)));
        w.endObject();
    }
    w.endArray();
}

namespace {

void appendNumber(std::string& line, int n) {
    // Enough for a 32-bit int, whose longest text, "-2147483648", has 11 characters.
    char digits[12];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// The terminal's escape sequence for 24-bit colour: 38 for the text, 48 for the background.
void appendColour(std::string& line, int layer, query::Colour c) {
    // Layer 38 with 0x0000FF gives ESC[38;2;255;0;0m, red text.
    line += "\x1b[";
    appendNumber(line, layer);
    line += ";2;";
    appendNumber(line, c & 0xFF);
    line += ';';
    appendNumber(line, (c >> 8) & 0xFF);
    line += ';';
    appendNumber(line, (c >> 16) & 0xFF);
    line += 'm';
}

} // namespace

void printTable(std::ostream& out, const query::ResultTable& t, bool colours) {
    std::vector<int> shown;
    for (int c = 0; c < t.columnCount(); ++c)
        if (t.columns()[c].width > 0) shown.push_back(c);
    // Every text as shown, controls escaped, so that the widths are those of what is printed;
    // all of them in one buffer, the header's first, a row's after it in the order shown.
    std::string cells;
    // Offsets rather than views, because `cells` may move as it grows.
    std::vector<std::size_t> ends; // of every cell in `cells`
    std::vector<int> cellWidths;   // of every cell
    // Indexed by the table's column number, not by the position in `shown`.
    std::vector<int> width(t.columnCount(), 0);
    auto add = [&](std::string_view gb, int c) {
        const std::size_t start = cells.size();
        text::appendShownUtf8(cells, gb);
        ends.push_back(cells.size());
        cellWidths.push_back(text::shownWidth(std::string_view(cells).substr(start)));
        width[c] = std::max(width[c], cellWidths.back());
    };
    for (int c : shown) add(t.columns()[c].name, c);
    for (int item = 0; item < t.rowCount(); ++item)
        for (int c : shown) add(t.text(item, c), c);

    // Lines are handed to the stream in pieces of about 64 KiB.
    std::string lines;
    std::size_t cell = 0;
    // Takes the next cell in the order they were added, so the printing loops must visit header,
    // rows and columns exactly as the measuring loops did.
    auto put = [&](int c) {
        const std::size_t start = cell == 0 ? 0 : ends[cell - 1];
        lines.append(cells, start, ends[cell] - start);
        // Pads to the widest cell plus two blanks: 5 columns of text in a width of 8 get 3 + 2.
        lines.append(static_cast<std::size_t>(width[c] - cellWidths[cell] + 2), ' ');
        ++cell;
    };
    for (int c : shown) put(c);
    lines += '\n';
    for (int item = 0; item < t.rowCount(); ++item) {
        for (int c : shown) {
            // Set before the cell is put, so the background also covers its padding. The header
            // stays uncoloured.
            if (colours) {
                appendColour(lines, 38, t.textColour(item, c));
                appendColour(lines, 48, t.backColour(item, c));
            }
            put(c);
        }
        // Resets before the line break, so that the background does not run on into the next line.
        if (colours) lines += "\x1b[0m";
        lines += '\n';
        if (lines.size() >= (1 << 16)) {
            out << lines;
            lines.clear();
        }
    }
    out << lines;
}

// One message a line, with control characters escaped; informs and questions look alike here.
void printMessages(std::ostream& err, const base::RecordingPrompter& messages) {
    for (const auto& m : messages.messages) err << text::toShownUtf8(m.text) << "\n";
}

} // namespace mocheng::cli
