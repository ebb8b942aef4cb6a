/*
 * Turns a description of stations, trains, stops and running-day rules into the bytes of a
 * timetable image and loads them into a database. Records refer to each other by index, so the
 * image is built in passes: names are collected and sorted, stops are laid out station by station,
 * then station records take their stop ranges and trains their routes from that layout. Two maps
 * carry the indices between passes, one from name to station and one from train and position to
 * stop. Names are UTF-8 in the description and GB 2312 in the records.
 */
#include "network_builder.h"

#include "image_writer.h"

#include "data/record_layout.h"
#include "data/station_lookup.h"
#include "text/gb2312.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace mocheng::query::testing {
namespace {

using namespace mocheng::data;

using mocheng::testing::blankRecord;
using mocheng::testing::digits;
using mocheng::testing::put;
using mocheng::testing::putNumber;

// "K1/K2" gives "K1". Without a slash find returns npos, and substr then yields the whole text.
std::string firstNumber(const std::string& numbers) { return numbers.substr(0, numbers.find('/')); }

} // namespace

std::string g(std::string_view utf8) { return text::gb(utf8); }
std::string u(std::string_view gb) { return text::toUtf8(gb); }

std::string NetworkBuilder::image() const {
    // Stations, sorted as the name search expects.
    std::vector<std::string> names;
    std::map<std::string, bool> seen;
    // Adds a name once, however many trains mention it: emplace reports false for a name already
    // present. The key is the UTF-8 form, the stored name the GB form.
    auto note = [&](const std::string& utf8) {
        if (!seen.emplace(utf8, true).second) return;
        names.push_back(g(utf8));
    };
    for (const auto& s : extraStations_) note(s);
    for (const auto& t : trains_) {
        for (const auto& s : t.stops) note(s.station);
        for (const auto& r : t.rules)
            if (!r.station.empty()) note(r.station);
        // A given origin or terminal need not be among the train's stops, so it has to be noted
        // separately to get a station record.
        if (t.originStation) note(*t.originStation);
        if (t.terminalStation) note(*t.terminalStation);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return compareNoCase(stationKey(a), stationKey(b)) < 0;
    });
    std::map<std::string, int> indexOfName; // by UTF-8 name
    // Indices are taken only after sorting, because a name's place in the sorted list is its
    // record number in the station table.
    for (int i = 0; i < static_cast<int>(names.size()); ++i) indexOfName[u(names[i])] = i;
    // at() throws for a name that was never noted, where operator[] would quietly give station 0.
    // Widened stations are not noted above, so they must occur in a train or among the extra
    // stations.
    auto stationIndex = [&](const std::string& utf8) { return indexOfName.at(utf8); };

    // Stops grouped by station, then by train and route position.
    struct StopRef {
        int train, position;
    };
    std::vector<std::vector<StopRef>> byStation(names.size());
    for (int t = 0; t < static_cast<int>(trains_.size()); ++t)
        for (int p = 0; p < static_cast<int>(trains_[t].stops.size()); ++p)
            byStation[stationIndex(trains_[t].stops[p].station)].push_back({t, p});
    // Maps a train and its zero-based stop position to the record number in the stop table. It is
    // filled here and read when routes and end stops are written.
    std::map<std::pair<int, int>, int> stopIndex;
    std::vector<std::string> stations, initials, stops, tariffKm, trains, routes, rules;
    std::vector<std::pair<int, int>> ranges;
    for (int s = 0; s < static_cast<int>(names.size()); ++s) {
        const int first = static_cast<int>(stops.size());
        for (const StopRef& ref : byStation[s]) {
            const TrainSpec& t = trains_[ref.train];
            const StopSpec& st = t.stops[ref.position];
            stopIndex[{ref.train, ref.position}] = static_cast<int>(stops.size());
            std::string rec = blankRecord(Table::Stops);
            namespace S = StopsLayout;
            putNumber(rec, S::stationIndex, s);
            putNumber(rec, S::trainIndex, ref.train);
            // Positions count from 0 in the description, the stored sequence from 1.
            putNumber(rec, S::stopSeq, ref.position + 1);
            putNumber(rec, S::km, st.km);
            put(rec, S::arriveTime, st.arrive);
            put(rec, S::departTime, st.depart);
            putNumber(rec, S::dayOffset, st.day);
            put(rec, S::stopTrainNumber, st.number.empty() ? firstNumber(t.numbers) : st.number, true);
            if (st.tariffKm) {
                std::string km = blankRecord(Table::StopTariffKm);
                for (int c = 0; c < 7; ++c) putNumber(km, StopTariffKmLayout::tariffKm(c), (*st.tariffKm)[c]);
                // The size before the push is the index the new record will get, so the reference
                // must be written first.
                putNumber(rec, S::tariffKmIndex, static_cast<long long>(tariffKm.size()));
                tariffKm.push_back(km);
            } else {
                put(rec, S::tariffKmIndex, kNone5);
            }
            stops.push_back(rec);
        }
        // The range is inclusive, so a station without stops ends before it starts: with four
        // stops already written it gets {4, 3}, and the station pass turns last < first into the
        // "none" marks.
        ranges.push_back({first, static_cast<int>(stops.size()) - 1});
    }
    for (const auto& [station, other] : widened_) {
        auto& a = ranges[static_cast<std::size_t>(stationIndex(station))];
        const auto& b = ranges[static_cast<std::size_t>(stationIndex(other))];
        // The range grows to cover both stations and everything between them: {2, 3} widened by
        // {7, 8} becomes {2, 8}, taking in stops of other stations. This must precede the station
        // records, which copy the ranges.
        a = {std::min(a.first, b.first), std::max(a.second, b.second)};
    }
    for (int s = 0; s < static_cast<int>(names.size()); ++s) {
        const auto [first, last] = ranges[static_cast<std::size_t>(s)];
        std::string rec = blankRecord(Table::Stations);
        namespace N = StationsLayout;
        if (last < first) {
            put(rec, N::firstStop, kNone6);
            put(rec, N::lastStop, kNone6);
        } else {
            putNumber(rec, N::firstStop, first);
            putNumber(rec, N::lastStop, last);
        }
        put(rec, N::stationFaresFirst, kNone6);
        put(rec, N::stationFaresLast, kNone6);
        put(rec, N::stationName, names[s]);
        put(rec, N::keyedFaresFirst, kNone6);
        put(rec, N::keyedFaresLast, kNone6);
        stations.push_back(rec);
        std::string ini = blankRecord(Table::StationInitials);
        put(ini, StationInitialsLayout::initials, "X");
        putNumber(ini, StationInitialsLayout::stationIndex, s);
        initials.push_back(ini);
    }

    for (int t = 0; t < static_cast<int>(trains_.size()); ++t) {
        const TrainSpec& spec = trains_[t];
        std::string rec = blankRecord(Table::Trains);
        namespace T = TrainsLayout;
        put(rec, T::trainNumbers, g(spec.numbers));
        put(rec, T::classCode, std::string(1, spec.classCode));
        put(rec, T::classAvailability, "1011");
        const int n = static_cast<int>(spec.stops.size());
        // A given name wins, then the first stop; a train with neither has an empty name and is
        // written with station index 0.
        const std::string originName = spec.originStation ? *spec.originStation : n ? spec.stops.front().station : "";
        const std::string terminalName = spec.terminalStation ? *spec.terminalStation
                                         : n                  ? spec.stops.back().station
                                                              : "";
        putNumber(rec, T::originStation, originName.empty() ? 0 : stationIndex(originName));
        putNumber(rec, T::terminalStation, terminalName.empty() ? 0 : stationIndex(terminalName));
        put(rec, T::tariffCode, "1");
        put(rec, T::adjustPercent1, "00");
        put(rec, T::adjustPercent2, "00");
        putNumber(rec, T::routeFirst, static_cast<long long>(routes.size()));
        for (int p = 0; p < n; ++p) {
            std::string r = blankRecord(Table::TrainRoutes);
            // Stops are stored grouped by station, so these route records restore the train's own
            // order of travel. Every pair was entered in the stop pass, so operator[] finds it and
            // adds nothing.
            putNumber(r, TrainRoutesLayout::stopIndex, stopIndex[{t, p}]);
            routes.push_back(r);
        }
        // The last index is inclusive: with five route records present and three stops added, the
        // train gets 5 and 7.
        putNumber(rec, T::routeLast, static_cast<long long>(routes.size()) - 1);
        // A given stop is written as the text it is, which lets a test store an index that does
        // not match the route. Otherwise the first stop's index is used as six digits.
        put(rec, T::originStop, spec.originStop ? *spec.originStop : n ? digits(stopIndex[{t, 0}], 6) : "999999");
        put(rec, T::terminalStop,
            spec.terminalStop ? *spec.terminalStop
            : n               ? digits(stopIndex[{t, n - 1}], 6)
                              : "999999");
        put(rec, T::airConditioned, std::string(1, spec.airConditioned));
        putNumber(rec, T::cycleDays, spec.cycleDays);
        put(rec, T::dayPattern, spec.dayPattern);
        put(rec, T::validFrom, spec.validFrom);
        put(rec, T::validTo, spec.validTo);
        if (spec.rules.empty()) {
            put(rec, T::dayRuleFirst, kNone5);
            put(rec, T::dayRuleLast, kNone5);
        } else {
            // The start is taken before the loop adds this train's rules and the end after it, so
            // the rules of one train must stay adjacent.
            putNumber(rec, T::dayRuleFirst, static_cast<long long>(rules.size()));
            for (const RuleSpec& r : spec.rules) {
                std::string rr = blankRecord(Table::RunningDayRules);
                namespace R = RunningDayRulesLayout;
                put(rr, R::fromDate, r.from);
                put(rr, R::toDate, r.to);
                put(rr, R::ruleDayPattern, r.pattern);
                putNumber(rr, R::ruleCycleDays, r.cycle);
                put(rr, R::kind, std::string(1, r.kind));
                putNumber(rr, R::stationIndex, r.station.empty() ? 0 : stationIndex(r.station));
                put(rr, R::ruleArrive, r.arrive);
                put(rr, R::ruleDepart, r.depart);
                rules.push_back(rr);
            }
            putNumber(rec, T::dayRuleLast, static_cast<long long>(rules.size()) - 1);
        }
        put(rec, T::fareRuleFirst, kNone5);
        put(rec, T::fareRuleLast, kNone5);
        trains.push_back(rec);
    }

    mocheng::testing::ImageWriter image(20260601);
    // The list holds pointers because its elements are constant copies; through them the original
    // records can be moved into the image. The vectors hold only moved-from strings afterwards.
    for (const auto& [table, records] : {std::pair{Table::StationInitials, &initials},
                                         {Table::Stations, &stations},
                                         {Table::Trains, &trains},
                                         {Table::TrainRoutes, &routes},
                                         {Table::Stops, &stops},
                                         {Table::StopTariffKm, &tariffKm},
                                         {Table::RunningDayRules, &rules}})
        for (std::string& rec : *records) image.append(table, std::move(rec));
    return image.bytes();
}

void NetworkBuilder::load(data::TimetableDb& db) const {
    const data::LoadError e = db.loadBytes(image());
    // A true LoadError means the load failed. The assertion ends only this function, so the caller
    // continues with the test marked as failed.
    ASSERT_FALSE(e) << e.message;
}

} // namespace mocheng::query::testing
