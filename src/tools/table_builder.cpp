/*
 * Lays a checked network out as fixed records, table by table, and joins the tables into one
 * sealed image. checkNetwork runs first and supplies the sorted orders, ranges and index lookups
 * that the build functions rely on. Each build function adds records to a shared Tables object,
 * and a record's position in its table is the index other records use to refer to it. The order of
 * records within a table therefore matters, while the order in which the build functions run does
 * not. Ranges are stored as first and last index, both inclusive.
 */
#include "tools/table_builder.h"

#include "data/seal.h"
#include "data/station_lookup.h"
#include "tools/network_check.h"
#include "tools/record_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace mocheng::tools {
namespace {

using data::Table;

// Gathers the bytes of each table in its own slot, chosen by the numeric value of the Table enum,
// so records of different tables may be added in mixed order.
class Tables {
public:
    void add(Table t, const RecordWriter& r) {
        bytes_[static_cast<int>(t)] += r.bytes();
        ++count_[static_cast<int>(t)];
    }
    int count(Table t) const { return count_[static_cast<int>(t)]; }

    // The layout is one 32-bit length per table, the data version, then the table bodies in enum
    // order. A reader finds a table by summing the lengths before it.
    std::string image(int dataVersion) const {
        std::string out;
        const auto put32 = [&out](std::int32_t v) {
            // Numbers go out low byte first whatever the host's byte order: 300 becomes 2C 01 00
            // 00. The unsigned copy keeps the shifts free of sign effects.
            const auto u = static_cast<std::uint32_t>(v);
            for (int b = 0; b < 4; ++b) out += static_cast<char>((u >> (8 * b)) & 0xFF);
        };
        for (const auto& t : bytes_) put32(static_cast<std::int32_t>(t.size()));
        put32(dataVersion);
        for (const auto& t : bytes_) out += t;
        return out;
    }

private:
    std::array<std::string, data::kTableCount> bytes_;
    std::array<int, data::kTableCount> count_{};
};

// Stations: sorted by name as the binary search compares them.
void buildStations(const CheckedNetwork& c, Tables& tables) {
    namespace L = data::StationsLayout;
    // The loop index s is the station's position in name order and becomes its record number; the
    // source position is only reached through stationOrder.
    for (std::size_t s = 0; s < c.stationOrder.size(); ++s) {
        const StationSource& st = c.net.stations[c.stationOrder[s]];
        // The ranges are indexed by the sorted position too, not by the order in the source.
        const auto& r = c.stationRanges[s];
        RecordWriter w(Table::Stations);
        w.number(L::firstStop, r.firstStop).number(L::lastStop, r.lastStop);
        w.indexOrNone(L::stationFaresFirst, r.stationFaresFirst);
        w.indexOrNone(L::stationFaresLast, r.stationFaresLast);
        w.text(L::stationName, st.name);
        w.indexOrNone(L::keyedFaresFirst, r.keyedFaresFirst);
        w.indexOrNone(L::keyedFaresLast, r.keyedFaresLast);
        tables.add(Table::Stations, w);
    }
}

// StationInitials grouped by first letter, each group ordered by initials and then name, so
// the suggestions come in alphabetical order; InitialLetters gives the groups.
void buildInitials(const CheckedNetwork& c, Tables& tables) {
    std::vector<int> order(c.stationOrder.size());
    // Starts from name order, so the stable sort below leaves stations with equal initials sorted
    // by name.
    std::iota(order.begin(), order.end(), 0);
    const auto initialsOf = [&](int s) -> const std::string& { return c.net.stations[c.stationOrder[s]].initials; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return initialsOf(a) < initialsOf(b); });
    // -1 stands for a letter with no stations and is later written as "none".
    std::array<int, data::InitialLettersLayout::kLetterCount> first, last;
    first.fill(-1);
    last.fill(-1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        RecordWriter w(Table::StationInitials);
        w.text(data::StationInitialsLayout::initials, initialsOf(order[i]));
        // Stores the position in name order, which is the record number in Stations.
        w.number(data::StationInitialsLayout::stationIndex, order[i]);
        tables.add(Table::StationInitials, w);
        // The initials must start with a capital letter; 'C', for example, gives slot 2.
        const int letter = initialsOf(order[i])[0] - 'A';
        // Equal letters lie next to each other after the sort, so the first hit opens the group
        // and the latest hit closes it.
        if (first[letter] < 0) first[letter] = static_cast<int>(i);
        last[letter] = static_cast<int>(i);
    }
    // Letters without stations get a record too, so a letter's record can be found by its position
    // alone.
    for (int letter = 0; letter < data::InitialLettersLayout::kLetterCount; ++letter) {
        RecordWriter w(Table::InitialLetters);
        w.indexOrNone(data::InitialLettersLayout::firstInitial, first[letter]);
        w.indexOrNone(data::InitialLettersLayout::lastInitial, last[letter]);
        tables.add(Table::InitialLetters, w);
    }
}

// Stops grouped by station, within a station by train and route position.
void buildStops(const CheckedNetwork& c, Tables& tables) {
    namespace L = data::StopsLayout;
    // Record number of the next StopTariffKm entry. Only stops with their own tariff distances use
    // one up.
    int tariffKmIndex = 0;
    // Records follow the order of c.stops, because the routes in TrainRoutes refer to stops by
    // that position.
    for (const auto& stop : c.stops) {
        const TrainSource& t = c.net.trains[stop.train];
        const StopSource& s = t.stops[stop.seq];
        RecordWriter w(Table::Stops);
        w.number(L::stationIndex, stop.station).number(L::trainIndex, stop.train);
        // The sequence counts from 0 in memory and from 1 in the file, so a train's first stop is
        // stored as 1.
        w.number(L::stopSeq, stop.seq + 1).number(L::km, s.km);
        w.text(L::arriveTime, s.arrive).text(L::departTime, s.depart);
        w.number(L::dayOffset, s.day).rightText(L::stopTrainNumber, s.number);
        if (s.tariffKm) {
            w.number(L::tariffKmIndex, tariffKmIndex++);
            RecordWriter k(Table::StopTariffKm);
            for (int j = 0; j < kTariffKmCategories; ++j)
                k.number(data::StopTariffKmLayout::tariffKm(j), (*s.tariffKm)[j]);
            tables.add(Table::StopTariffKm, k);
        } else {
            w.indexOrNone(L::tariffKmIndex, -1);
        }
        tables.add(Table::Stops, w);
    }
}

// Writes Trains together with the four tables whose records belong to a single train: TrainExtras,
// TrainRoutes, RunningDayRules and TrainFareRules. Trains keep their source order, since stops,
// fares and number indexes refer to them by it.
void buildTrains(const CheckedNetwork& c, Tables& tables) {
    namespace L = data::TrainsLayout;
    // Next record number in each of the four dependent tables. Each counter must advance by
    // exactly the number of records added, or the ranges of the following trains shift.
    int route = 0, extras = 0, dayRule = 0, fareRule = 0;
    for (std::size_t ti = 0; ti < c.net.trains.size(); ++ti) {
        const TrainSource& t = c.net.trains[ti];
        const auto& stopIndexes = c.routeStops[ti];
        RecordWriter w(Table::Trains);
        w.text(L::trainNumbers, t.numbers).text(L::classCode, std::string(1, t.classCode));
        w.text(L::classAvailability, t.seats);
        // A train needs at least one stop here, as front() and back() are undefined on an empty
        // list.
        w.number(L::originStation, c.stationOf(t.stops.front().station));
        w.number(L::terminalStation, c.stationOf(t.stops.back().station));
        if (t.perCategory) {
            // The marker in the tariff field tells a reader to take tariffs and percents from the
            // TrainExtras record at extrasIndex.
            w.text(L::tariffCode, std::string(1, L::kExtrasMarker)).number(L::extrasIndex, extras++);
            namespace X = data::TrainExtrasLayout;
            RecordWriter x(Table::TrainExtras);
            for (int j = 0; j < kTariffCategories; ++j) {
                const CategorySource& cat = t.categories[j];
                x.text(X::tariffCode(j), cat.tariff);
                x.rightText(X::adjustPercent1(j), cat.percent1).rightText(X::adjustPercent2(j), cat.percent2);
                // Category 0 has no line code field in the record.
                if (j >= 1) x.text(X::lineCode(j), cat.lineCode);
            }
            tables.add(Table::TrainExtras, x);
        } else {
            w.text(L::tariffCode, t.categories[0].tariff);
            w.rightText(L::adjustPercent1, t.categories[0].percent1);
            w.rightText(L::adjustPercent2, t.categories[0].percent2);
        }
        // With route at 10 and four stops the train gets 10..13, and the next train starts at 14.
        w.number(L::routeFirst, route).number(L::routeLast, route + static_cast<int>(stopIndexes.size()) - 1);
        // Stops are grouped by station, so a train's stops are scattered there; these entries list
        // them in travel order.
        for (int stopIndex : stopIndexes) {
            RecordWriter r(Table::TrainRoutes);
            r.number(data::TrainRoutesLayout::stopIndex, stopIndex);
            tables.add(Table::TrainRoutes, r);
        }
        route += static_cast<int>(stopIndexes.size());
        w.number(L::originStop, stopIndexes.front()).number(L::terminalStop, stopIndexes.back());
        w.text(L::airConditioned, std::string(1, t.airConditioned));
        w.number(L::cycleDays, t.cycle).number(L::dayPattern, t.pattern);
        w.text(L::validFrom, t.validFrom).text(L::validTo, t.validTo);

        const int rules = static_cast<int>(t.dayRules.size());
        // A train without rules gets "none" at both ends, since first + 0 - 1 would give a range
        // that ends before it starts. With dayRule at 5 and two rules it gets 5..6.
        w.indexOrNone(L::dayRuleFirst, rules ? dayRule : -1);
        w.indexOrNone(L::dayRuleLast, rules ? dayRule + rules - 1 : -1);
        for (const auto& r : t.dayRules) {
            namespace R = data::RunningDayRulesLayout;
            RecordWriter x(Table::RunningDayRules);
            x.text(R::fromDate, r.from).text(R::toDate, r.to).number(R::ruleDayPattern, r.pattern);
            x.number(R::ruleCycleDays, r.cycle).text(R::kind, std::string(1, r.kind));
            // Without a station the field is not set; the dumper reads a blank field back as no
            // station.
            if (!r.station.empty()) x.number(R::stationIndex, c.stationOf(r.station));
            x.text(R::ruleArrive, r.arrive).text(R::ruleDepart, r.depart);
            tables.add(Table::RunningDayRules, x);
        }
        dayRule += rules;

        const int fares = static_cast<int>(t.fareRules.size());
        w.indexOrNone(L::fareRuleFirst, fares ? fareRule : -1);
        w.indexOrNone(L::fareRuleLast, fares ? fareRule + fares - 1 : -1);
        for (const auto& r : t.fareRules) {
            namespace R = data::TrainFareRulesLayout;
            RecordWriter x(Table::TrainFareRules);
            x.text(R::startDate, r.from).text(R::endDate, r.to).text(R::classScope, std::string(1, r.scope));
            // The key is kept as text in the source and must be numeric here; std::stoll throws on
            // text that does not start with a number.
            x.number(R::dayMask, r.mask).number(R::cycleDays, r.cycle).number(R::fareKey, std::stoll(r.key));
            tables.add(Table::TrainFareRules, x);
        }
        fareRule += fares;
        tables.add(Table::Trains, w);
    }
}

// TrainNumbers holds the numbers without a letter, sorted by their five key bytes;
// TrainNumbersByDigits the numbers with a one-letter prefix, sorted by digit part and then
// prefix. Equal numbers keep train order, which the suffix letters A..E count in.
void buildTrainNumbers(const CheckedNetwork& c, Tables& tables) {
    // One number of one train. A train with several numbers yields several entries that share its
    // index.
    struct Entry {
        std::string key; // the five key bytes as stored
        std::string sortKey;
        int train;
    };
    std::vector<Entry> plain, prefixed;
    for (std::size_t ti = 0; ti < c.net.trains.size(); ++ti) {
        for (const auto& n : splitTrainNumbers(c.net.trains[ti].numbers)) {
            std::string key = n;
            // Pads to five bytes with spaces and would cut a longer number. A space sorts before a
            // digit, so "12" comes before "120".
            key.resize(5, ' ');
            if (n[0] >= 'A' && n[0] <= 'Z')
                prefixed.push_back({key, key.substr(1) + key[0], int(ti)});
            else
                plain.push_back({key, key, int(ti)});
        }
    }
    const auto bySortKey = [](const Entry& a, const Entry& b) { return a.sortKey < b.sortKey; };
    std::stable_sort(plain.begin(), plain.end(), bySortKey);
    std::stable_sort(prefixed.begin(), prefixed.end(), bySortKey);

    std::array<int, 10> plainFirst, plainLast, digitFirst, digitLast;
    // Every digit starts without a range; those that no number begins with stay at -1 and are
    // written as "none".
    for (auto* a : {&plainFirst, &plainLast, &digitFirst, &digitLast}) a->fill(-1);
    // Widens the range of a leading digit to include record i. The character must be '0' to '9',
    // and calls must come in ascending i for last to be right.
    const auto note = [](std::array<int, 10>& first, std::array<int, 10>& last, char digit, int i) {
        const int d = digit - '0';
        if (first[d] < 0) first[d] = i;
        last[d] = i;
    };
    for (std::size_t i = 0; i < plain.size(); ++i) {
        RecordWriter w(Table::TrainNumbers);
        w.text(data::TrainNumbersLayout::trainNumber, plain[i].key);
        w.number(data::TrainNumbersLayout::trainIndex, plain[i].train);
        tables.add(Table::TrainNumbers, w);
        note(plainFirst, plainLast, plain[i].key[0], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < prefixed.size(); ++i) {
        RecordWriter w(Table::TrainNumbersByDigits);
        w.text(data::TrainNumbersByDigitsLayout::key, prefixed[i].key);
        w.number(data::TrainNumbersByDigitsLayout::trainIndex, prefixed[i].train);
        tables.add(Table::TrainNumbersByDigits, w);
        // Byte 1 is the first digit after the prefix. It leads the sort key as well, so the
        // entries for one digit are contiguous.
        note(digitFirst, digitLast, prefixed[i].key[1], static_cast<int>(i));
    }
    namespace L = data::TrainNumberRangesLayout;
    // Writes ten records, one per digit, so the record number is the digit itself. Each holds the
    // ranges of both number tables.
    for (int d = 0; d < 10; ++d) {
        RecordWriter w(Table::TrainNumberRanges);
        w.indexOrNone(L::numbersFirst, plainFirst[d]).indexOrNone(L::numbersLast, plainLast[d]);
        w.indexOrNone(L::digitsFirst, digitFirst[d]).indexOrNone(L::digitsLast, digitLast[d]);
        tables.add(Table::TrainNumberRanges, w);
    }
}

// Writes the bands of one scale in a row and notes their range in FareBandIndex. Scales of three
// and two bands get 0..2 and 3..4.
void buildFareScales(const CheckedNetwork& c, Tables& tables) {
    int band = 0;
    for (const auto& scale : c.scales) {
        RecordWriter index(Table::FareBandIndex);
        index.text(data::FareBandIndexLayout::scaleCode, scale.code);
        index.number(data::FareBandIndexLayout::firstBand, band);
        index.number(data::FareBandIndexLayout::lastBand, band + static_cast<int>(scale.bands.size()) - 1);
        tables.add(Table::FareBandIndex, index);
        for (const BandSource* b : scale.bands) {
            namespace L = data::FareBandsLayout;
            RecordWriter w(Table::FareBands);
            w.text(L::scaleCode, b->scale).number(L::fromKm, b->fromKm).number(L::toKm, b->toKm);
            for (int a = 0; a < kFareAmounts; ++a) {
                // The loop index is cast to the enum, so the order of the source amounts must
                // match the order of BandAmount.
                w.number(L::plainAmount(static_cast<data::BandAmount>(a)), b->plain[a]);
                w.number(L::airConAmount(static_cast<data::BandAmount>(a)), b->airCon[a]);
            }
            tables.add(Table::FareBands, w);
        }
        band += static_cast<int>(scale.bands.size());
    }
}

// Writes the fare tables in the order the check left them, which the ranges in Stations count on.
// Fare records name only the arrival station; the departure station is the one whose range covers
// the record.
void buildFareTables(const CheckedNetwork& c, Tables& tables) {
    for (const auto& f : c.stationFares) {
        namespace L = data::StationFaresLayout;
        RecordWriter w(Table::StationFares);
        w.number(L::arrivalStation, f.to).number(L::trainIndex, f.train);
        for (int a = 0; a < kFareAmounts; ++a) w.number(L::fare(static_cast<data::TableFare>(a)), f.source->fares[a]);
        tables.add(Table::StationFares, w);
    }
    for (const auto& f : c.keyedFares) {
        namespace L = data::KeyedFaresLayout;
        RecordWriter w(Table::KeyedFares);
        // Fares of this table hang on a numeric key rather than on a train, the same kind of key
        // that TrainFareRules stores.
        w.number(L::arrivalStation, f.to).number(L::fareKey, std::stoll(f.source->key));
        for (int a = 0; a < kFareAmounts; ++a) w.number(L::fare(static_cast<data::TableFare>(a)), f.source->fares[a]);
        tables.add(Table::KeyedFares, w);
    }
    for (const auto& a : c.adjustments) {
        namespace L = data::FareAdjustmentsLayout;
        RecordWriter w(Table::FareAdjustments);
        w.number(L::trainIndex, a.train).text(L::startDate, a.source->from).text(L::endDate, a.source->to);
        w.number(L::percentAll, a.source->all).number(L::percentHardSeat, a.source->hardSeat);
        w.number(L::percentSoftSeat, a.source->softSeat).number(L::percentHardSleeper, a.source->hardSleeper);
        w.number(L::percentSoftSleeper, a.source->softSleeper);
        tables.add(Table::FareAdjustments, w);
    }
    for (const auto& key : c.exemptKeys) {
        RecordWriter w(Table::FeeExemptStations);
        w.text(data::FeeExemptStationsLayout::exemptKey, key);
        tables.add(Table::FeeExemptStations, w);
    }
}

} // namespace

// Cuts at each '/' and drops repeats while keeping first appearances in order: "K1/K4/K1" gives
// K1, K4. The search through the output is linear, which suits the few numbers a train has.
std::vector<std::string> splitTrainNumbers(std::string_view numbers) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    // With <= the piece after a final '/' is still taken, and an empty text yields one empty
    // string rather than an empty list.
    while (pos <= numbers.size()) {
        std::size_t end = numbers.find('/', pos);
        if (end == std::string_view::npos) end = numbers.size();
        std::string n(numbers.substr(pos, end - pos));
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(std::move(n));
        pos = end + 1;
    }
    return out;
}

std::string buildDataFile(const NetworkSource& net, std::vector<std::string>* warnings) {
    // Must come first: the build functions take its orders and ranges as given. It also throws
    // before a byte of the image is made.
    const CheckedNetwork checked = checkNetwork(net);
    // Adds to what the caller's list already holds instead of replacing it.
    if (warnings) warnings->insert(warnings->end(), checked.warnings.begin(), checked.warnings.end());
    Tables tables;
    buildInitials(checked, tables);
    buildStations(checked, tables);
    buildTrainNumbers(checked, tables);
    buildTrains(checked, tables);
    buildStops(checked, tables);
    buildFareScales(checked, tables);
    buildFareTables(checked, tables);
    std::string image = tables.image(net.dataVersion);
    // The seal goes on last, behind the finished image; changes to the bytes belong before this
    // call.
    data::appendSeal(image);
    return image;
}

} // namespace mocheng::tools
