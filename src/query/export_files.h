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

std::string csvExportText(const ResultTable& table);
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

// Writes `contents` to `dir` / `fileName`, replacing an existing file only once the new one
// is complete. Nothing is written, and no message given, when the list is empty.
ExportResult writeExport(const ResultTable& table, const std::filesystem::path& dir,
                         const std::string& fileName, const std::string& contents,
                         bool messageWithFullPath);

// The 导出 button and the hidden 导出 (1032), into `dir` (the working directory).
ExportResult exportCsv(const QuerySession& session, const std::filesystem::path& dir);
ExportResult exportTabText(const QuerySession& session, const std::filesystem::path& dir);

} // namespace mocheng::query
