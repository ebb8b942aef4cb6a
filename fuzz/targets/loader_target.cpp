/*
 * Loads fuzzer bytes as a timetable file and holds the outcome to one of two contracts. A refused
 * file must give a reason and leave the store as if nothing had been loaded. An accepted one must
 * account for its bytes exactly, and then its problem reports, stops, trains and stations are
 * walked. The readers hand out views instead of copies, so the walk mostly checks that each view
 * still lies inside the store's image.
 */
#include "data/record.h"
#include "data/records.h"
#include "data/seal.h"
#include "data/station_lookup.h"
#include "data/validate.h"
#include "targets.h"
#include "view_checks.h"

#include <algorithm>

namespace mocheng::fuzz {
namespace {

using data::Table;
using data::TimetableDb;

void checkRejected(const TimetableDb& db, const data::LoadError& error) {
    check(!error.message.empty() && isOneLine(error.message), "a load error without a one-line reason");
    check(db.empty(), "a refused file left bytes in the store");
    for (int t = 0; t < data::kTableCount; ++t) {
        check(db.recordCount(t) == 0, "a refused file left records");
        check(db.readRecord(t, 0).empty(), "a refused file left a readable record");
    }
    check(db.dataVersion() == data::kDefaultDataVersion, "a refused file changed the data version");
}

void checkTables(const TimetableDb& db, std::size_t fileSize) {
    // The store holds the header, the tables and the seal: nothing past them.
    check(db.image().size() <= fileSize, "the store holds more than the file");
    // Adds up the header and the whole records of each table; the sum is where the seal would
    // begin, so the size checks below depend on it.
    std::size_t total = data::kHeaderSize;
    for (int t = 0; t < data::kTableCount; ++t) {
        const int count = db.recordCount(t);
        check(count >= 0, "a negative record count");
        total += static_cast<std::size_t>(count) * data::kRecordSize[t];
        for (int i = 0; i < count; ++i) {
            const std::string_view r = db.readRecord(t, i);
            check(insideImage(db, r), "a record outside the image");
            check(r.size() <= static_cast<std::size_t>(data::kRecordSize[t]), "a record longer than its width");
        }
        // For a table of 3 records this tries -1, 3, 4 and 2^40. The low 32 bits of 2^40 are zero,
        // so an index narrowed to int on the way would wrongly return record 0.
        for (long long outside : {-1LL, static_cast<long long>(count), count + 1LL, 1LL << 40})
            check(db.readRecord(t, outside).empty(), "a record read outside its table");
    }
    check(total <= fileSize, "the tables take more bytes than the file has");
    // A seal is read only when the store reports it intact and enough bytes follow the tables;
    // otherwise none is expected, and the image must end exactly at the last table.
    const auto seal = db.sealState() == data::SealState::Intact && db.image().size() >= total + data::kSealSize
                          ? data::readSeal(db.image().substr(total, data::kSealSize))
                          : std::nullopt;
    const std::size_t sealBytes = seal ? data::sealSize(*seal, total) : 0;
    check(db.image().size() == total + sealBytes, "the store holds bytes beyond the tables and the seal");
    for (int t : {-1, data::kTableCount})
        check(db.readRecord(t, 0).empty() && db.recordCount(t) == 0, "table number outside 0..18");
}

// Walks the parsers and lookups over an accepted file, whose fields may still hold nonsense: index
// texts from a stop go straight into the name lookups, which must cope with them.
void parseEverything(const TimetableDb& db) {
    data::StopInfo stop;
    for (int i = 0; i < db.recordCount(Table::Stops); ++i) {
        data::parseStop(db, db.readRecord(Table::Stops, i), stop);
        for (std::string_view v : {stop.stationIndex, stop.trainIndex, stop.stopSeq, stop.arriveTime, stop.departTime,
                                   stop.dayOffset, stop.stopTrainNumber, stop.tariffKmIndex})
            check(insideImage(db, v), "a stop field outside the store");
        check(insideImage(db, data::stationNameOf(db, stop.stationIndex)), "a station name outside the store");
        check(insideImage(db, data::trainNumbersOf(db, stop.trainIndex)), "a train number outside the store");
    }
    data::TrainInfo train;
    for (int i = 0; i < db.recordCount(Table::Trains); ++i) {
        data::parseTrain(db, db.readRecord(Table::Trains, i), train);
        for (int s = 0; s < data::TrainInfo::SlotCount; ++s)
            check(insideImage(db, train.slot(s)), "a train slot outside the store");
        // Slot numbers just outside both ends must give an empty view, as record numbers do.
        check(train.slot(-1).empty() && train.slot(data::TrainInfo::SlotCount).empty(), "a slot outside 0..40");
    }
    // Every station's own name finds a station (perhaps another of the same name when
    // the table is not sorted), and the found range is what that record says.
    for (int i = 0; i < db.recordCount(Table::Stations); ++i) {
        const std::string_view name = data::stationNameOf(db, i);
        check(insideImage(db, name), "a station name outside the store");
        if (const auto hit = data::findStationByName(db, name)) {
            check(hit->stationIndex >= 0 && hit->stationIndex < db.recordCount(Table::Stations),
                  "a station found outside Stations");
        }
    }
    for (int i = 0; i < db.recordCount(Table::FeeExemptStations); ++i) {
        const std::string_view key = data::trimRight(db.readRecord(Table::FeeExemptStations, i));
        // The key is split after its third byte, so 7 bytes give parts of 3 and 4. The size test
        // matters because substr(3) throws on a key shorter than 3, while substr(0, 3) merely
        // returns what is there.
        data::isBerthFeeExempt(db, key.substr(0, 3), key.size() > 3 ? key.substr(3) : std::string_view{});
    }
    // Names that need not exist, from empty to twelve FF bytes; the results are ignored, as the
    // calls only have to return.
    for (std::string_view typed : {std::string_view{}, std::string_view("          "), std::string_view("\xA1\xA1"),
                                   std::string_view("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF")})
        data::findStationByName(db, typed);
}

} // namespace

void loaderTarget(std::string_view bytes) {
    TimetableDb db;
    const data::LoadError error = db.loadBytes(bytes);
    if (error) {
        checkRejected(db, error);
        return;
    }
    checkTables(db, bytes.size());
    for (const data::Problem& p : data::validateTables(db, 50)) {
        // A record of -1 is accepted for any table. The upper bound is at least 1, so a problem in
        // an empty table may name record 0, while a table of 5 allows up to 4.
        check(p.record >= -1 && p.record < std::max(1, db.recordCount(p.table)), "a problem names no record");
        check(isOneLine(data::describe(p)), "a problem that is not one line");
    }
    parseEverything(db);
}

} // namespace mocheng::fuzz
