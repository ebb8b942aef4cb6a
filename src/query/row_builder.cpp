// The row builder that every search uses: one result row from the working departure and
// arrival stops and their train, in the fixed order of its steps.

#include "data/record.h"
#include "data/station_lookup.h"
#include "query/display_columns.h"
#include "query/query_session.h"
#include "query/row_format.h"
#include "query/running_days.h"
#include "query/train_class.h"

namespace mocheng::query {
namespace {

void removeFullWidthBlank(std::string& s) {
    if (s.size() >= 2 && std::string_view(s).substr(s.size() - 2) == data::kFullWidthBlank)
        s.resize(s.size() - 2);
}

// As a signed char compares: letters and other ASCII above '9' count, the bytes of a
// GB2312 character do not.
bool aboveNine(char c) { return static_cast<signed char>(c) > '9'; }

void clearFares(ResultRow& r) {
    for (std::string* s : {&r.fareHardSeat, &r.fareSoftSeat, &r.fareFirstClass, &r.fareSecondClass,
                           &r.fareHardSleeper, &r.fareHardSleeperUpper, &r.fareHardSleeperMiddle,
                           &r.fareHardSleeperLower, &r.fareSoftSleeper, &r.fareSoftSleeperUpper,
                           &r.fareSoftSleeperLower})
        s->clear();
    r.hardSeatValue = 0;
    r.softSeatValue = 0;
}

} // namespace

bool QuerySession::buildRow() {
    const std::string_view trainRecord =
        db.readRecord(data::Table::Trains, data::toNumber(departureStop.trainIndex));
    if (departureStop.stationIndex.empty() || arrivalStop.stationIndex.empty() || trainRecord.empty())
        return false;

    // 1. The next slot.
    const int index = resultSet.nextRow();
    ResultRow& r = resultSet.row(index);

    // 2. Names and times.
    r.fromStation.assign(data::stationNameOf(db, departureStop.stationIndex));
    writeClock(r.departTime, departureStop.departTime);
    r.toStation.assign(data::stationNameOf(db, arrivalStop.stationIndex));
    writeClock(r.arriveTime, arrivalStop.arriveTime);

    // 3. Day numbers.
    r.fromDay.assign(departureStop.dayOffset);
    r.toDay.assign(arrivalStop.dayOffset);

    // 4. Duration. A stop reached before midnight and left after it carries the day of
    // the departure, so a journey ending there is one day shorter.
    long long days = data::toNumber(arrivalStop.dayOffset) - data::toNumber(departureStop.dayOffset);
    if (arrivalStop.departTime != "    " &&
        data::compareNoCase(arrivalStop.arriveTime, arrivalStop.departTime) > 0)
        --days;
    const std::string_view dep = departureStop.departTime, arr = arrivalStop.arriveTime;
    writeDuration(r.duration, journeyMinutes(days, data::field(dep, {0, 2}), data::field(dep, {2, 2}),
                                             data::field(arr, {0, 2}), data::field(arr, {2, 2})));

    // 5, 6. Distance and kilometres per distance category (category 6 is not summed).
    writeNumber(r.distance, arrivalStop.km - departureStop.km);
    r.tariffKmSum = 0;
    for (std::size_t c = 0; c < r.tariffKm.size(); ++c) {
        r.tariffKm[c] = arrivalStop.tariffKm[c] - departureStop.tariffKm[c];
        if (c <= 5) r.tariffKmSum += r.tariffKm[c];
    }

    // 7, 8. The train and its running days on the travel date.
    data::parseTrain(db, trainRecord, currentTrain);
    evaluateRunningDays(r, currentTrain, travelDate);

    // 9. Route; the arrival name loses its trailing "　" (the departure name keeps it).
    r.originStation.assign(data::stationNameOf(db, currentTrain.originStation()));
    r.terminalStation.assign(data::stationNameOf(db, currentTrain.terminalStation()));
    r.route.assign(r.originStation);
    r.route += '-';
    r.route += r.terminalStation;
    removeFullWidthBlank(r.route);
    removeFullWidthBlank(r.toStation);

    // 10, 11, 12. Train numbers.
    r.fullTrainNumber.assign(data::trainNumbersOf(db, departureStop.trainIndex));
    r.trainNumber.assign(" ");
    if (queryMode == QueryMode::TrainNumber) {
        r.trainNumber += r.fullTrainNumber;
        if (!r.fullTrainNumber.empty() && aboveNine(r.fullTrainNumber.back())) r.trainNumber.pop_back();
    } else {
        r.trainNumber += departureStop.stopTrainNumber;
    }
    r.stopTrainNumber.assign(departureStop.stopTrainNumber);
    r.trainIndex.assign(departureStop.trainIndex);

    // 13. Class and express factor.
    const TrainClass kind = classify(currentTrain);
    r.trainClass.assign(kind.name);
    expressFactor = kind.expressFactor;

    // 14. Sort key and highlight.
    const bool byArrival = queryMode == QueryMode::TransferFirstLeg || queryMode == QueryMode::TimetableArrivals;
    const bool blue = queryMode == QueryMode::TransferSecondLeg || queryMode == QueryMode::TimetableArrivals;
    r.sortKey = byArrival ? r.arriveTime : r.departTime;
    r.highlight = blue ? 1 : 0;

    // 15. Fares. The engine clears what it fills; clearing here as well keeps an older
    // query's fares out of a reused slot whatever the engine leaves empty.
    clearFares(r);
    fareEngine.priceRow(r, fare::FareInput{db, currentTrain, departureStop, arrivalStop,
                                           static_cast<double>(expressFactor), travelDate});

    // 16. Filter, the all-fares numbering, the insert.
    if (filterRow(r) && !listingDeferred_) {
        if (queryMode == QueryMode::AllFares && resultTable.rowCount() > 0) {
            r.trainNumber.clear();
            r.route.clear();
            writeNumber(r.trainClass, lastListIndex + 2);
        }
        listRow(r, index);
    }

    // 17. Sorting by header click, except in the all-fares list.
    resultTable.setSortEnabled(queryMode != QueryMode::AllFares);
    return true;
}

void QuerySession::listRow(ResultRow& row, int rowIndex) {
    const auto columns = displayColumns(row);
    lastListIndex = resultTable.appendRow(columns, rowIndex);
}

} // namespace mocheng::query
