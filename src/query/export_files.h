#pragma once
// The two export files of the result list, built from the list as shown (after filters
// and sorting): the comma-separated file named after the query, and kelubcx.txt.
// Texts are GB2312 with CR LF line ends, as spreadsheets on the users' systems expect.

#include "query/result_table.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mocheng::query {

class QuerySession;

// The list as the comma-separated file: the header, then 18 fields a line (the berth texts
// "48.5/51.5/53.5" and "71.5/75.5" split into the header's berth fields), every field
// followed by ",". Fields follow RFC 4180 (quoted when they hold a comma, quote, CR or LF),
// and one that a spreadsheet would run as a formula gets a leading "'".
std::string csvExportText(const ResultTable& table);

// One field of the above, with its ",", appended to `out`. Works on GB and UTF-8 bytes
// alike (neither has an ASCII byte inside a character).
void appendCsvField(std::string& out, std::string_view cell);

// "12", "-3.5": a number, which a leading "-" does not make a formula.
bool isCsvNumber(std::string_view cell);
std::string tabExportText(const ResultTable& table);

// The CSV file name by query mode: the train number (modes 1, 2), the station (7), else
// departure + "-" + arrival, then ".csv". Typed text never becomes a path: characters that
// a file name cannot hold (path separators, control bytes) are replaced by "_", and a name
// that would be "." or ".." is prefixed.
std::string csvFileName(const QuerySession& session);
inline constexpr std::string_view kTabExportFileName = "kelubcx.txt";

struct ExportResult {
    bool written = false;
    std::filesystem::path path;
    std::string message; // GB2312: what the page shows ("导出成功，文件名为..." or why not)
};

// Writes `contents` to `dir` / `fileName`: into a new file of a unique name created in `dir`
// (never an existing file, never through a link), then renamed over the target, so that an
// existing file is replaced only once the new one is complete and concurrent exports of one
// name each succeed. A failure leaves no file behind and says why in `message`. Nothing is
// written, and no message given, when the list is empty.
ExportResult writeExport(const ResultTable& table, const std::filesystem::path& dir, const std::string& fileName,
                         const std::string& contents, bool messageWithFullPath);

// The 导出 button and the hidden 导出 (1032), into `dir` (the working directory).
ExportResult exportCsv(const QuerySession& session, const std::filesystem::path& dir);
ExportResult exportTabText(const QuerySession& session, const std::filesystem::path& dir);

} // namespace mocheng::query
