/*
 * Turns CSV text into a header and numbered rows, and writes cells back as CSV lines. Reading a
 * file loads it whole and hands it to the parser, which cuts it into lines, skips blank and
 * comment lines, and splits the others into cells; the first line left becomes the header.
 * Malformed input ends the parse with a SourceError naming path and line, so no partial result is
 * returned. Lines are cut before quotes are looked at, so a quoted cell cannot span two lines.
 */
#include "tools/csv.h"

#include "tools/source_error.h"

#include <fstream>
#include <iterator>

namespace mocheng::tools {
namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Splits one line into cells. Unquoted cells lose surrounding blanks and tabs; quoted
// cells keep their text exactly.
std::vector<std::string> splitLine(std::string_view line, const SourcePlace& at) {
    std::vector<std::string> cells;
    std::size_t i = 0;
    while (true) {
        std::size_t start = i;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] == '"') {
            std::string cell;
            ++i;
            while (true) {
                if (i >= line.size()) throw SourceError(at, "unterminated quoted cell");
                // A doubled quote stands for one quote and the cell goes on; a single one closes
                // it. The cell "a""b" yields a"b.
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += line[i++];
            }
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i < line.size() && line[i] != ',') throw SourceError(at, "text after a closing quote");
            cells.push_back(std::move(cell));
        } else {
            i = start;
            const std::size_t comma = line.find(',', i);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            const std::string_view cell = trimBlanks(line.substr(i, end - i));
            if (cell.find('"') != std::string_view::npos) throw SourceError(at, "a quote inside an unquoted cell");
            cells.emplace_back(cell);
            i = end;
        }
        // The end is tested before the comma is stepped over, so a trailing comma still opens a
        // last, empty cell: "a," gives two cells. The result therefore has at least one cell even
        // for an empty line.
        if (i >= line.size()) break;
        ++i; // the comma
    }
    return cells;
}

} // namespace

// Exact, case-sensitive match; -1 when the header lacks the name. Rows keep however many cells
// their line had, so the index is not checked against them.
int CsvFile::column(std::string_view name) const {
    for (std::size_t c = 0; c < header.size(); ++c)
        if (header[c] == name) return static_cast<int>(c);
    return -1;
}

CsvFile parseCsv(std::string_view text, const std::string& path) {
    CsvFile file;
    file.path = path;
    // A UTF-8 byte order mark would otherwise become part of the first column's name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before any line is skipped, so error places match the file's real lines.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view content = trimBlanks(line);
        if (content.empty() || content.front() == '#') continue;
        const SourcePlace at{path, lineNumber};
        auto cells = splitLine(line, at);
        if (file.header.empty()) {
            file.header = std::move(cells);
            file.headerLine = lineNumber;
            // The column lookup stops at the first match, so a second column of the same name
            // could not be reached. Two empty names count as duplicates too.
            for (std::size_t a = 0; a < file.header.size(); ++a)
                for (std::size_t b = a + 1; b < file.header.size(); ++b)
                    if (file.header[a] == file.header[b])
                        throw SourceError(at, "column " + file.header[a] + " appears twice");
        } else {
            file.rows.push_back({lineNumber, std::move(cells)});
        }
    }
    return file;
}

CsvFile readCsvFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Parsed lines count from 1, so 0 points at no line.
    if (!in) throw SourceError(SourcePlace{file.string(), 0}, "cannot open the file");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw SourceError(SourcePlace{file.string(), 0}, "cannot read the file");
    return parseCsv(text, file.string());
}

void appendCsvLine(std::string& out, const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c) out += ',';
        const std::string& cell = cells[c];
        // Edge blanks would be trimmed on reading, and a leading # would turn the line into a
        // comment; quoting preserves both.
        const bool quote = cell.find_first_of(",\"#") != std::string::npos ||
                           (!cell.empty() &&
                            (cell.front() == ' ' || cell.back() == ' ' || cell.front() == '\t' || cell.back() == '\t'));
        if (!quote) {
            out += cell;
            continue;
        }
        out += '"';
        for (char ch : cell) {
            if (ch == '"') out += '"';
            out += ch;
        }
        out += '"';
    }
    out += '\n';
}

} // namespace mocheng::tools
