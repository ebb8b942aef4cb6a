#include "cli/list_output.h"

#include "cli/row_json.h"
#include "query/display_columns.h"
#include "text/gb2312.h"
#include "text/terminal_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace mocheng::cli {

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

void writeJsonHead(JsonWriter& w, const std::string& command, const query::QuerySession& s,
                   const base::RecordingPrompter& messages) {
    w.field("command", command);
    w.field("queryMode", query::modeNumber(s.queryMode));
    const auto& d = s.travelDate;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    w.field("date", date);
    w.field("dataVersion", text::toUtf8(s.db.dataVersion()));
    w.key("messages");
    w.beginArray();
    for (const auto& m : messages.messages) {
        w.beginObject();
        w.field("kind", m.kind == base::RecordingPrompter::Message::Kind::Inform ? "inform" : "question");
        w.field("text", text::toUtf8(m.text));
        w.endObject();
    }
    w.endArray();
}

void writeListJson(JsonWriter& w, const query::QuerySession& s) {
    const query::ResultTable& t = s.resultTable;
    w.beginArray();
    for (int item = 0; item < t.rowCount(); ++item) {
        w.beginObject();
        const int rowIndex = t.rowIndexOf(item);
        if (rowIndex >= 0 && rowIndex <= s.resultSet.lastRowIndex()) writeRowFields(w, s.resultSet.row(rowIndex));
        w.key("columns"_key);
        w.beginArray();
        for (int c = 0; c < t.columnCount(); ++c) w.gbValue(t.text(item, c));
        w.endArray();
        w.field("textColour"_key, colourText(t.textColour(item, 0)));
        w.field("backColour"_key, colourText(t.backColour(item, 0)));
        w.endObject();
    }
    w.endArray();
}

void printTable(std::ostream& out, const query::ResultTable& t, bool colours) {
    std::vector<int> shown;
    for (int c = 0; c < t.columnCount(); ++c)
        if (t.columns()[c].width > 0) shown.push_back(c);
    // Every text as shown, controls escaped, so that the widths are those of what is printed.
    std::vector<std::string> header(t.columnCount());
    std::vector<std::string> cells(static_cast<std::size_t>(t.rowCount()) * t.columnCount());
    std::vector<int> width(t.columnCount(), 0);
    for (int c : shown) {
        header[c] = text::toShownUtf8(t.columns()[c].name);
        width[c] = text::shownWidth(header[c]);
        for (int item = 0; item < t.rowCount(); ++item) {
            std::string& cell = cells[static_cast<std::size_t>(item) * t.columnCount() + c];
            cell = text::toShownUtf8(t.text(item, c));
            width[c] = std::max(width[c], text::shownWidth(cell));
        }
    }
    auto put = [&](const std::string& shownText, int c) {
        out << shownText << std::string(width[c] - text::shownWidth(shownText) + 2, ' ');
    };
    for (int c : shown) put(header[c], c);
    out << "\n";
    for (int item = 0; item < t.rowCount(); ++item) {
        for (int c : shown) {
            if (colours) {
                const query::Colour fg = t.textColour(item, c);
                const query::Colour bg = t.backColour(item, c);
                out << "\x1b[38;2;" << (fg & 0xFF) << ';' << ((fg >> 8) & 0xFF) << ';' << ((fg >> 16) & 0xFF)
                    << "m\x1b[48;2;" << (bg & 0xFF) << ';' << ((bg >> 8) & 0xFF) << ';' << ((bg >> 16) & 0xFF) << 'm';
            }
            put(cells[static_cast<std::size_t>(item) * t.columnCount() + c], c);
        }
        if (colours) out << "\x1b[0m";
        out << "\n";
    }
}

void printMessages(std::ostream& err, const base::RecordingPrompter& messages) {
    for (const auto& m : messages.messages) err << text::toShownUtf8(m.text) << "\n";
}

} // namespace mocheng::cli
