// The row builder that every search uses: one result row from a departure and an arrival
// stop and their train, in the fixed order of its steps; then what its fares need (they
// are priced when first read), the filter and the list.

#include "query/row_builder.h"
#include "data/record.h"
#include "data/station_lookup.h"
#include "query/display_columns.h"
#include "query/query_session.h"
#include "query/row_format.h"
#include "query/running_days.h"
#include "query/train_class.h"

#include <cstdint>

namespace mocheng::query {
namespace {

// As a signed char compares: letters and other ASCII above '9' count, the bytes of a
// GB2312 character do not.
bool aboveNine(char c) { return static_cast<signed char>(c) > '9'; }

// Minutes after midnight of an HHMM field of four digits; -1 for any other text.
int clockMinutes(std::string_view hhmm) {
    if (hhmm.size() != 4) return -1;
    int digits[4];
    for (std::size_t i = 0; i < 4; ++i) {
        digits[i] = static_cast<unsigned char>(hhmm[i]) - '0';
        if (digits[i] < 0 || digits[i] > 9) return -1;
    }
    return (digits[0] * 10 + digits[1]) * 60 + digits[2] * 10 + digits[3];
}

} // namespace

TrainClass fillRow(ResultRow& r, const data::StopInfo& departure, const data::StopInfo& arrival,
                   const data::TrainInfo& train, const RowInputs& in) {
    TrainFacts facts = trainFactsOf(in.db, train);
    facts.trainNumbers = data::trainNumbersOf(in.db, departure.trainIndex);
    return fillRow(r, departure, arrival, facts, in);
}

TrainClass fillRow(ResultRow& r, const data::StopInfo& departure, const data::StopInfo& arrival,
                   const TrainFacts& facts, const RowInputs& in) {
    const data::TrainInfo& train = facts.train;
    // 2. Names and times. An end at the train's first or last station has the name read
    // with the train.
    auto nameOf = [&in](std::string_view station) {
        return in.names ? in.names->of(in.db, station) : data::stationNameOf(in.db, station);
    };
    r.fromStation =
        data::sameField(departure.stationIndex, train.originStation()) ? facts.originName : nameOf(departure.stationIndex);
    r.departTime = RowTime::ofRecord(departure.departTime);
    r.toStation =
        data::sameField(arrival.stationIndex, train.terminalStation()) ? facts.terminalName : nameOf(arrival.stationIndex);
    r.arriveTime = RowTime::ofRecord(arrival.arriveTime);

    // 3. Day numbers.
    r.fromDay = departure.dayOffset;
    r.toDay = arrival.dayOffset;

    // 4. Duration. A stop reached before midnight and left after it carries the day of
    // the departure, so a journey ending there is one day shorter.
    long long days = data::toNumber(arrival.dayOffset) - data::toNumber(departure.dayOffset);
    if (!data::sameField(arrival.departTime, "    ") && data::compareFields(arrival.arriveTime, arrival.departTime) > 0)
        --days;
    const std::string_view dep = departure.departTime, arr = arrival.arriveTime;
    // Two times of four digits as minutes of the day, as journeyMinutes reads them.
    const int depClock = clockMinutes(dep), arrClock = clockMinutes(arr);
    r.durationMinutes =
        depClock >= 0 && arrClock >= 0
            ? static_cast<int>(days * 1440 + arrClock - depClock)
            : static_cast<int>(journeyMinutes(days, data::field(dep, {0, 2}), data::field(dep, {2, 2}),
                                              data::field(arr, {0, 2}), data::field(arr, {2, 2})));

    // 5, 6. Distance and kilometres per distance category (category 6 is not summed).
    r.distance = arrival.km - departure.km;
    r.tariffKmSum = 0;
    for (std::size_t c = 0; c < r.tariffKm.size(); ++c) {
        r.tariffKm[c] = arrival.tariffKm[c] - departure.tariffKm[c];
        if (c <= 5) r.tariffKmSum += r.tariffKm[c];
    }

    // 8. The running days on the travel date (7, the train, is parsed by the caller).
    evaluateRunningDays(r, train, facts.days, in.travel);

    // 9. Route (its text drops the terminal's trailing "　"); the arrival name loses its
    // trailing "　" too (the departure name keeps it).
    r.originStation = facts.originName;
    r.terminalStation = facts.terminalName;
    r.toStation = data::withoutFullWidthBlank(r.toStation);

    // 10, 11, 12. Train numbers; 车次 is a blank and this number.
    r.fullTrainNumber = facts.trainNumbers;
    r.listNumber.reset();
    if (in.mode == QueryMode::TrainNumber) {
        r.shownNumber = r.fullTrainNumber;
        if (!r.shownNumber.empty() && aboveNine(r.shownNumber.back())) r.shownNumber.remove_suffix(1);
    } else {
        r.shownNumber = departure.stopTrainNumber;
    }
    r.stopTrainNumber = departure.stopTrainNumber;
    r.trainIndex = departure.trainIndex;

    // 13. Class and express factor.
    const TrainClass kind = facts.kind;
    r.className = kind.name;

    // 14. Sort key and highlight.
    const bool byArrival = in.mode == QueryMode::TransferFirstLeg || in.mode == QueryMode::TimetableArrivals;
    const bool blue = in.mode == QueryMode::TransferSecondLeg || in.mode == QueryMode::TimetableArrivals;
    r.sortTime = byArrival ? r.arriveTime : r.departTime;
    r.highlight = blue ? 1 : 0;
    return kind;
}

bool QuerySession::buildRow(const data::StopInfo& departure, const data::StopInfo& arrival, const TrainFacts& train) {
    if (departure.stationIndex.empty() || arrival.stationIndex.empty()) return false;

    // 1. The next slot (7, the parsed train, comes with its facts).
    const int index = resultSet.nextRow();
    ResultRow& r = resultSet.row(index);

    // 2 to 14. The row's own fields.
    if (!travelDay_ || travelDay_->date != travelDate) travelDay_.emplace(travelDate);
    fillRow(r, departure, arrival, train, {db, queryMode, *travelDay_, &stationNames_});

    // 15. Fares: priced when a reader first asks (their texts later still), from what the
    // two stops say now. Facts made from a parsed record alone name no record to parse
    // again, so such a row is priced at once.
    fare::FareRequest fares{fare::journeyOf(departure, arrival), train.trainIndex,
                            static_cast<double>(train.kind.expressFactor), travelDate};
    if (train.trainIndex >= 0)
        r.priceLater(farePricer, fares);
    else
        r.setFares(farePricer.engine.compute(
            fare::FareInput{db, train.train, fares.journey, fares.expressFactor, fares.travelDate}));

    // 16. Filter, the all-fares numbering, the insert; while listing is deferred, only the
    // filter's steps that write rows.
    if (listingDeferred_) {
        prepareRow(r);
    } else if (filterRow(r)) {
        if (queryMode == QueryMode::AllFares && resultTable.rowCount() > 0) {
            r.listNumber = lastListIndex + 2;
        }
        listRow(r, index);
    }

    // 17. Sorting by header click, except in the all-fares list.
    resultTable.setSortEnabled(queryMode != QueryMode::AllFares);
    return true;
}

bool QuerySession::buildRowOf(const StopPair& pair) {
    LastTrainFacts trains(&stationNames_, &trainFacts_);
    return buildRowOf(pair, trains);
}

bool QuerySession::buildRowOf(const StopPair& pair, LastTrainFacts& trains) {
    // The walks hand over the records they read; the same texts readRecord gives.
    const auto recordOf = [this](int index, std::string_view read) {
        return read.empty() ? db.readRecord(data::Table::Stops, index) : read;
    };
    data::parseStop(db, recordOf(pair.departure, pair.departureRecord), departureStop_);
    data::parseStop(db, recordOf(pair.arrival, pair.arrivalRecord), arrivalStop_);
    const int train =
        pair.trainIndex != StopPair::kTrainUnread ? pair.trainIndex : data::toNumber(departureStop_.trainIndex);
    return buildRowOfTrain(departureStop_, arrivalStop_, train, trains);
}

bool QuerySession::buildRowOfStops(const data::StopInfo& departure, const data::StopInfo& arrival,
                                   LastTrainFacts& trains) {
    return buildRowOfTrain(departure, arrival, data::toNumber(departure.trainIndex), trains);
}

bool QuerySession::buildRowOfTrain(const data::StopInfo& departure, const data::StopInfo& arrival, int trainIndex,
                                   LastTrainFacts& trains) {
    const TrainFacts* train = trains.of(db, trainIndex);
    return train && buildRow(departure, arrival, *train);
}

void QuerySession::listRow(ResultRow&, int rowIndex) { lastListIndex = resultTable.appendRowOf(rowIndex); }

std::string_view QuerySession::ListedTexts::cellText(int rowIndex, int column, std::string& scratch) const {
    if (rowIndex < 0 || rowIndex > set->lastRowIndex() || column < 0 || column >= kResultColumnCount) return {};
    return query::cellText(set->row(rowIndex), column, scratch);
}

void QuerySession::ListedTexts::cellKeys(std::span<const int> rows, int column, std::span<SortKey> keys,
                                         std::span<std::uint8_t> made) const {
    const auto rowOf = [this](int i) { return i >= 0 && i <= set->lastRowIndex() ? &set->row(i) : nullptr; };
    query::cellKeys(rowOf, rows, column, keys, made);
}

} // namespace mocheng::query
