// The mutation program of the damaged-file target. The fuzzer's bytes are read as a list
// of operations on a clean image; each names its place through the layout tables, so the
// damage lands on index fields, ranges, sentinels and counts rather than on random bytes.

#include "data/record_layout.h"
#include "data/seal.h"
#include "layout_fields.h"
#include "targets.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mocheng::fuzz {
namespace {

using data::Field;
using data::Table;

// Reads the program; past its end every read gives 0.
class ProgramReader {
public:
    explicit ProgramReader(std::string_view bytes) : bytes_(bytes) {}
    bool done() const { return pos_ >= bytes_.size(); }
    unsigned byte() { return pos_ < bytes_.size() ? static_cast<unsigned char>(bytes_[pos_++]) : 0u; }
    unsigned word() { return byte() << 8 | byte(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// The layout of an image as the loader sees it: record area offsets and counts.
struct ImageTables {
    std::size_t offset[data::kTableCount] = {};
    int count[data::kTableCount] = {};
};

std::int32_t lengthOf(const std::string& image, int t) {
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = v << 8 | static_cast<unsigned char>(image[4 * t + b]);
    return static_cast<std::int32_t>(v);
}

void setLength(std::string& image, int t, std::int32_t length) {
    const auto v = static_cast<std::uint32_t>(length);
    for (int b = 0; b < 4; ++b) image[4 * t + b] = static_cast<char>(v >> (8 * b) & 0xFF);
}

ImageTables tablesOf(const std::string& image) {
    ImageTables tables;
    if (image.size() < data::kHeaderSize) return tables;
    std::size_t position = data::kHeaderSize;
    for (int t = 0; t < data::kTableCount; ++t) {
        const std::int32_t length = lengthOf(image, t);
        const int count = length > 0 ? length / data::kRecordSize[t] : 0;
        tables.offset[t] = position;
        // Only the records that are really in the image can be written to.
        const std::size_t room = position <= image.size() ? (image.size() - position) / data::kRecordSize[t] : 0;
        tables.count[t] = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), room));
        position += static_cast<std::size_t>(count) * data::kRecordSize[t];
    }
    return tables;
}

std::string digitsOf(long long value, std::size_t width) {
    std::string s = std::to_string(value < 0 ? -value : value);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    if (value < 0) s[0] = '-';
    return s.substr(s.size() - width);
}

// The damaging value for a field `width` wide pointing into a table of `targetCount`
// records (-1 for a field that points nowhere).
std::string valueFor(ProgramReader& in, std::size_t width, int targetCount, std::string_view current) {
    const unsigned kind = in.byte();
    switch (kind % 14) {
    case 0: return std::string(width, '9');           // the sentinel of the width
    case 1: return std::string(width - 1, '9') + "8"; // just under it
    case 2: return digitsOf(0, width);
    case 3: return digitsOf(std::max(0, targetCount - 1), width); // the last record
    case 4: return digitsOf(std::max(0, targetCount), width);     // one past the end
    case 5: return digitsOf(std::max(0, targetCount) + 1 + in.byte(), width);
    case 6: return std::string(width, ' ');
    case 7: return std::string(1, '\0') + std::string(current.substr(1));
    case 8: return digitsOf(-1 - static_cast<long long>(in.byte() % 9), width);
    case 9: { // a non-digit somewhere in the digits
        std::string s(current);
        s[in.byte() % width] = "x-+ .\xA1\x0D\x0A"[in.byte() % 8];
        return s;
    }
    case 10: return digitsOf(in.word(), width);
    case 11: return digitsOf(static_cast<long long>(in.word()) * in.word(), width);
    case 12: { // raw bytes: GB2312 characters, control bytes, anything
        std::string s(current);
        for (std::size_t i = 0; i < width; ++i) s[i] = static_cast<char>(in.byte());
        return s;
    }
    default: {
        std::string s(current);
        if (width >= 2) s.replace(width - 2, 2, "\xA1\xA1");
        return s;
    }
    }
}

void touch(QueryPicks& picks, Table table, int record, const std::string& image, const ImageTables& tables) {
    auto fieldNumber = [&](Table t, int r, Field f) {
        const std::size_t at = tables.offset[static_cast<int>(t)] + static_cast<std::size_t>(r) * data::recordSize(t);
        int n = 0;
        for (std::size_t i = 0; i < f.width && at + f.offset + i < image.size(); ++i) {
            const char c = image[at + f.offset + i];
            if (c < '0' || c > '9') break;
            n = n * 10 + (c - '0');
        }
        return n;
    };
    switch (table) {
    case Table::Stations: picks.stations.push_back(record); break;
    case Table::StationInitials:
        picks.stations.push_back(fieldNumber(table, record, data::StationInitialsLayout::stationIndex));
        break;
    case Table::Stops:
        picks.stations.push_back(fieldNumber(table, record, data::StopsLayout::stationIndex));
        picks.trains.push_back(fieldNumber(table, record, data::StopsLayout::trainIndex));
        break;
    case Table::Trains: picks.trains.push_back(record); break;
    case Table::TrainNumbers:
    case Table::TrainNumbersByDigits:
        picks.trains.push_back(fieldNumber(table, record, data::TrainNumbersLayout::trainIndex));
        break;
    case Table::StationFares:
        picks.stations.push_back(fieldNumber(table, record, data::StationFaresLayout::arrivalStation));
        picks.trains.push_back(fieldNumber(table, record, data::StationFaresLayout::trainIndex));
        break;
    case Table::KeyedFares:
        picks.stations.push_back(fieldNumber(table, record, data::KeyedFaresLayout::arrivalStation));
        break;
    case Table::RunningDayRules:
        picks.stations.push_back(fieldNumber(table, record, data::RunningDayRulesLayout::stationIndex));
        break;
    case Table::FareAdjustments:
        picks.trains.push_back(fieldNumber(table, record, data::FareAdjustmentsLayout::trainIndex));
        break;
    default: // a table that names no station or train: some train, whose fares and route reach it
        picks.trains.push_back(record % std::max(1, tables.count[static_cast<int>(Table::Trains)]));
        break;
    }
}

} // namespace

DamagedFile damageImage(std::string_view cleanImage, std::string_view program) {
    // The damage goes to the tables; how the result is sealed is chosen at the end.
    DamagedFile out{std::string(data::withoutSeal(cleanImage)), {}};
    std::string& image = out.image;
    ProgramReader in(program);
    const int dateByte = static_cast<int>(in.byte());
    const unsigned sealByte = in.byte(), sealMode = sealByte % 4, sealFlip = sealByte / 4;
    out.picks.travelDate = std::chrono::year_month_day{std::chrono::sys_days{std::chrono::year{2026} / 12 / 1} +
                                                       std::chrono::days{dateByte - 128}};
    for (int op = 0; op < 12 && !in.done() && image.size() >= data::kHeaderSize; ++op) {
        const ImageTables tables = tablesOf(image);
        switch (in.byte() % 8) {
        case 0:
        case 1:
        case 2:
        case 3: { // a field of a record, by the layout tables
            const FieldSpec& spec = layoutFields()[in.word() % layoutFields().size()];
            const int t = static_cast<int>(spec.table);
            if (tables.count[t] == 0) break;
            const int record = static_cast<int>(in.word() % static_cast<unsigned>(tables.count[t]));
            const std::size_t at =
                tables.offset[t] + static_cast<std::size_t>(record) * data::kRecordSize[t] + spec.field.offset;
            const int targetCount = spec.target ? tables.count[static_cast<int>(*spec.target)] : 1000;
            const std::string value =
                valueFor(in, spec.field.width, targetCount, std::string_view(image).substr(at, spec.field.width));
            image.replace(at, spec.field.width, value);
            touch(out.picks, spec.table, record, image, tables);
            break;
        }
        case 4: { // a header length: the record count, or a remainder that shifts later tables
            const int t = static_cast<int>(in.byte() % data::kTableCount);
            const std::int32_t length = lengthOf(image, t);
            const int size = data::kRecordSize[t];
            switch (in.byte() % 6) {
            case 0: setLength(image, t, 0); break;
            case 1: setLength(image, t, std::max(0, length - size)); break;
            case 2: setLength(image, t, length - 1 - static_cast<int>(in.byte() % static_cast<unsigned>(size))); break;
            case 3: setLength(image, t, -static_cast<std::int32_t>(in.word())); break;
            case 4: setLength(image, t, length + size * static_cast<int>(1 + in.byte() % 4)); break;
            default: setLength(image, t, length + 1 + static_cast<int>(in.byte() % static_cast<unsigned>(size))); break;
            }
            break;
        }
        case 5: { // one byte of a record
            const int t = static_cast<int>(in.byte() % data::kTableCount);
            if (tables.count[t] == 0) break;
            const int record = static_cast<int>(in.word() % static_cast<unsigned>(tables.count[t]));
            const std::size_t at = tables.offset[t] + static_cast<std::size_t>(record) * data::kRecordSize[t] +
                                   in.byte() % static_cast<unsigned>(data::kRecordSize[t]);
            image[at] = "\0 9-0A\xA1\xFF"[in.byte() % 8];
            touch(out.picks, static_cast<Table>(t), record, image, tables);
            break;
        }
        case 6: { // a record copied over another of its table
            const int t = static_cast<int>(in.byte() % data::kTableCount);
            if (tables.count[t] == 0) break;
            const int from = static_cast<int>(in.word() % static_cast<unsigned>(tables.count[t]));
            const int to = static_cast<int>(in.word() % static_cast<unsigned>(tables.count[t]));
            const std::size_t size = static_cast<std::size_t>(data::kRecordSize[t]);
            image.replace(tables.offset[t] + to * size, size, image, tables.offset[t] + from * size, size);
            touch(out.picks, static_cast<Table>(t), to, image, tables);
            break;
        }
        default: { // the file cut short
            const std::size_t keep = data::kHeaderSize + (image.size() - data::kHeaderSize) * in.byte() / 256;
            image.resize(keep);
            break;
        }
        }
    }
    // The seal: none (another builder's file, also when the program ran out), one that
    // matches the damaged tables (our builder's file: the seal's NUL bits are used), the clean
    // file's own (refused at open), or a matching one with a byte changed.
    if (image.size() >= data::kHeaderSize) {
        const std::size_t end = data::tableExtents(image.data()).end;
        if (sealMode != 0 && end <= image.size()) {
            const std::size_t cleanTables = data::withoutSeal(cleanImage).size();
            std::string seal = sealMode == 2 && cleanTables < cleanImage.size()
                                   ? std::string(cleanImage.substr(cleanTables))
                                   : data::sealOf(std::string_view(image).substr(0, end));
            if (sealMode == 3) seal[8 + sealFlip % 16] ^= static_cast<char>(1 + sealFlip % 251);
            image.insert(end, seal);
        }
    }
    // Also the first station and train, so that damage to tables no pick reaches is walked.
    out.picks.stations.push_back(0);
    out.picks.trains.push_back(0);
    for (auto* list : {&out.picks.stations, &out.picks.trains}) {
        std::vector<int> kept; // first mentions first, at most four
        for (int v : *list)
            if (kept.size() < 4 && std::find(kept.begin(), kept.end(), v) == kept.end()) kept.push_back(v);
        *list = std::move(kept);
    }
    return out;
}

} // namespace mocheng::fuzz
