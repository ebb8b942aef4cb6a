#include "query/export_files.h"

#include "query/query_session.h"
#include "text/gb2312.h"

#include <fstream>
#include <system_error>

namespace mocheng::query {
namespace {

constexpr int kExportedColumns = 15; // 车次 .. 软卧; 备注 and the hidden ones stay out
constexpr int kHardSleeperColumn = 13;
constexpr int kSoftSleeperColumn = 14;

const std::string& dash() {
    static const std::string d = text::gb("－");
    return d;
}

} // namespace

std::string csvExportText(const ResultTable& table) {
    static const std::string header = text::gb(
        "车次,始发-终到,列车等级,发站,发时,到站,到时,里程,历时,硬座,软座,二等,一等,硬卧上,硬卧中,硬卧下,软卧上,软卧下,");
    std::string out = header + "\r\n";
    for (int item = 0; item < table.rowCount(); ++item) {
        for (int col = 0; col < kExportedColumns; ++col) {
            const std::string_view cell = table.text(item, col);
            // A missing sleeper class fills all the berth fields the header names.
            if (cell == dash()) {
                const int fields = col == kHardSleeperColumn ? 3 : col == kSoftSleeperColumn ? 2 : 1;
                for (int f = 0; f < fields; ++f) out += dash() + ",";
            } else {
                out += cell;
                out += ',';
            }
        }
        out += "\r\n";
    }
    return out;
}

std::string tabExportText(const ResultTable& table) {
    static const std::string header = text::gb(
        "车次\t始发-终到\t列车等级\t发站\t发时\t到站\t到时\t里程\t历时\t硬座\t软座\t二等\t一等\t硬卧上/中/下\t软卧上/下\t");
    std::string out = header + "\r\n";
    for (int item = 0; item < table.rowCount(); ++item) {
        for (int col = 0; col < kExportedColumns; ++col) {
            out += table.text(item, col);
            out += '\t';
        }
        out += "\r\n";
    }
    return out;
}

std::string csvFileName(const QuerySession& s) {
    std::string name;
    switch (s.queryMode) {
    case 1:
    case 2: name = s.trainNumberText; break;
    case 7: name = s.stationText; break;
    default: name = s.departureText + "-" + s.arrivalText; break;
    }
    for (char& c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || c == '/' || c == '\\' || c == ':' || b == 0x7F) c = '_';
    }
    if (name == "." || name == "..") name = "_" + name;
    return name + ".csv";
}

ExportResult writeExport(const ResultTable& table, const std::filesystem::path& dir,
                         const std::string& fileName, const std::string& contents,
                         bool messageWithFullPath) {
    ExportResult r;
    if (table.rowCount() == 0) return r;
    // The name is GB2312 inside; the file system wants the user's UTF-8.
    r.path = dir / text::toUtf8(fileName);
    std::filesystem::path partial = r.path;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(partial, ec);
            r.message = text::gb("导出失败，无法写入文件") + fileName;
            return r;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, r.path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        r.message = text::gb("导出失败，无法写入文件") + fileName;
        return r;
    }
    r.written = true;
    const auto shownPath = text::fromUtf8(r.path.string());
    r.message = text::gb("导出成功，文件名为") +
                (messageWithFullPath ? shownPath.value_or(fileName) : fileName);
    return r;
}

ExportResult exportCsv(const QuerySession& s, const std::filesystem::path& dir) {
    return writeExport(s.resultTable, dir, csvFileName(s), csvExportText(s.resultTable), true);
}

ExportResult exportTabText(const QuerySession& s, const std::filesystem::path& dir) {
    return writeExport(s.resultTable, dir, std::string(kTabExportFileName),
                       tabExportText(s.resultTable), false);
}

} // namespace mocheng::query
