#include "query/export_files.h"

#include "query/query_session.h"
#include "text/gb2312.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <system_error>
#include <unistd.h>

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

bool isCsvNumber(std::string_view cell) {
    std::size_t i = cell.empty() || cell[0] != '-' ? 0 : 1;
    const std::size_t digitsFrom = i;
    while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') ++i;
    if (i == digitsFrom) return false;
    if (i < cell.size() && cell[i] == '.') {
        const std::size_t fractionFrom = ++i;
        while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') ++i;
        if (i == fractionFrom) return false;
    }
    return i == cell.size();
}

void appendCsvField(std::string& out, std::string_view cell) {
    // A spreadsheet runs a cell that begins like a formula; a leading ' keeps it text.
    const bool formula = !cell.empty() && (cell[0] == '=' || cell[0] == '+' || cell[0] == '@' || cell[0] == '\t' ||
                                           cell[0] == '\r' || (cell[0] == '-' && !isCsvNumber(cell)));
    bool quote = false;
    for (char c : cell) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (quote) out += '"';
    if (formula) out += '\'';
    if (!quote) {
        out.append(cell); // no quote to double
    } else {
        for (char c : cell) {
            if (c == '"') out += '"';
            out += c;
        }
    }
    if (quote) out += '"';
    out += ',';
}

std::string csvExportText(const ResultTable& table) {
    static const std::string header = text::gb("车次,始发-终到,列车等级,发站,发时,到站,到时,里程,历时,硬座,软座,二等,"
                                               "一等,硬卧上,硬卧中,硬卧下,软卧上,软卧下,");
    std::string out = header + "\r\n";
    for (int item = 0; item < table.rowCount(); ++item) {
        for (int col = 0; col < kExportedColumns; ++col) {
            const std::string_view cell = table.text(item, col);
            const int fields = col == kHardSleeperColumn ? 3 : col == kSoftSleeperColumn ? 2 : 1;
            if (fields == 1) {
                appendCsvField(out, cell);
            } else if (cell == dash()) {
                // A missing sleeper class fills all the berth fields the header names.
                for (int f = 0; f < fields; ++f) appendCsvField(out, cell);
            } else {
                // The berth prices are joined by "/" in the list; each gets its field. A text
                // with fewer parts leaves the last fields empty, one with more keeps the rest
                // in the last field.
                std::string_view rest = cell;
                for (int f = 0; f < fields; ++f) {
                    const std::size_t slash = f + 1 < fields ? rest.find('/') : std::string_view::npos;
                    appendCsvField(out, rest.substr(0, slash));
                    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
                }
            }
        }
        out += "\r\n";
    }
    return out;
}

std::string tabExportText(const ResultTable& table) {
    static const std::string header =
        text::gb("车次\t始发-终到\t列车等级\t发站\t发时\t到站\t到时\t里程\t历时\t硬座\t软座\t二等\t一等\t硬卧上/中/"
                 "下\t软卧上/下\t");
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
    switch (s.mode()) {
    case QueryMode::TrainNumber:
    case QueryMode::TrainBetweenStations: name = s.input(query::Input::TrainNumber); break;
    case QueryMode::TimetableArrivals: name = s.input(query::Input::Station); break;
    default: name = s.input(query::Input::Departure) + "-" + s.input(query::Input::Arrival); break;
    }
    for (char& c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || c == '/' || c == '\\' || c == ':' || b == 0x7F) c = '_';
    }
    if (name == "." || name == "..") name = "_" + name;
    return name + ".csv";
}

namespace {

// Writes all of `contents` to `fd`; false with errno set on a failure.
bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t n = ::write(fd, contents.data(), contents.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A new file in `dir` that this call alone created (O_EXCL: never an existing file, never
// through a link planted under the name), readable as the user's other files are (mode
// 0666 less the umask). -1 with errno set when none can be made.
int createUniqueFile(const std::filesystem::path& dir, std::filesystem::path& made) {
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[48];
        std::snprintf(name, sizeof name, ".mocheng-export-%ld-%u-%08x.tmp", static_cast<long>(::getpid()),
                      counter.fetch_add(1), static_cast<unsigned>(entropy()));
        made = dir / name;
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string failure(const std::string& fileName, int error) {
    return text::gb("导出失败，无法写入文件") + fileName + text::gb("：") + std::generic_category().message(error);
}

} // namespace

ExportResult writeExport(const ResultTable& table, const std::filesystem::path& dir, const std::string& fileName,
                         const std::string& contents, bool messageWithFullPath) {
    ExportResult r;
    if (table.rowCount() == 0) return r;
    // The name is GB2312 inside; the file system wants the user's UTF-8.
    r.path = dir / text::toUtf8(fileName);
    // The whole file is written under a name of its own, then renamed over the target in
    // one step: a reader never sees half a file, a link at the target is replaced rather
    // than followed, and exports of one name at the same time each write their own file.
    std::filesystem::path temporary;
    const int fd = createUniqueFile(dir, temporary);
    if (fd < 0) {
        r.message = failure(fileName, errno);
        return r;
    }
    bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), r.path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        r.message = failure(fileName, error);
        return r;
    }
    r.written = true;
    const auto shownPath = text::fromUtf8(r.path.string());
    r.message = text::gb("导出成功，文件名为") + (messageWithFullPath ? shownPath.value_or(fileName) : fileName);
    return r;
}

ExportResult exportCsv(const QuerySession& s, const std::filesystem::path& dir) {
    return writeExport(s.table(), dir, csvFileName(s), csvExportText(s.table()), true);
}

ExportResult exportTabText(const QuerySession& s, const std::filesystem::path& dir) {
    return writeExport(s.table(), dir, std::string(kTabExportFileName), tabExportText(s.table()), false);
}

} // namespace mocheng::query
