#pragma once
// The small CSV dialect of the network sources: UTF-8, one header line naming the columns,
// cells separated by commas, a cell quoted with " when it holds a comma or a quote ("" inside
// stands for one "). Blank lines and lines beginning with # are skipped; a UTF-8 byte-order
// mark and CR LF line ends (as spreadsheets write them) are accepted.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mocheng::tools {

struct CsvRow {
    int line = 0; // 1-based line in the file
    std::vector<std::string> cells;
};

struct CsvFile {
    std::string path; // as it appears in messages
    int headerLine = 0;
    std::vector<std::string> header;
    std::vector<CsvRow> rows;

    // Column number of `name`, or -1.
    int column(std::string_view name) const;
};

// Parses CSV text. Throws SourceError (source_error.h) naming `path` and the line of the
// first malformed line (an unterminated quote, text after a closing quote).
CsvFile parseCsv(std::string_view text, const std::string& path);
CsvFile readCsvFile(const std::filesystem::path& file);

// Writes one line: cells quoted only when they need it.
void appendCsvLine(std::string& out, const std::vector<std::string>& cells);

} // namespace mocheng::tools
