#pragma once
// Working copies of the central records: a stop (Stops + StopTariffKm) and a train
// (Trains + TrainExtras). They hold views into the store, so parsing allocates nothing;
// the store outlives every query.

#include "data/record_layout.h"
#include "data/timetable_db.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace mocheng::data {

struct StopInfo {
    std::string_view stationIndex; // 4 digits
    std::string_view trainIndex;   // 5 digits
    std::string_view stopSeq;      // 2 characters, compared as text
    int km = 0;
    std::string_view arriveTime;      // HHMM, blanks at the first station
    std::string_view departTime;      // HHMM, blanks at the last station
    std::string_view dayOffset;       // one digit
    std::string_view stopTrainNumber; // leading blanks removed
    std::string_view tariffKmIndex;   // 5 digits, "99999" = none
    std::array<int, StopTariffKmLayout::kCategoryCount> tariffKm{};
};

// The train's fields as numbered slots: the fare engine addresses the per-category values
// as tariff code 6 + j, first percentage 12 + j, second percentage 18 + j and scale code
// 23 + j (j = 1..5). Slot 33 (the cycle) is the integer `cycleDays`.
struct TrainInfo {
    enum Slot : int {
        TrainNumbers = 0,
        ClassCode = 1,
        ClassAvailability = 2,
        AirConditioned = 3,
        OriginStation = 4,
        TerminalStation = 5,
        TariffCode0 = 6,
        AdjustPercent1_0 = 12,
        AdjustPercent2_0 = 18,
        LineCodeBase = 23,
        RouteFirst = 29,
        RouteLast = 30,
        OriginStop = 31,
        TerminalStop = 32,
        CycleDays = 33,
        DayPattern = 34,
        ValidFrom = 35,
        ValidTo = 36,
        DayRuleFirst = 37,
        DayRuleLast = 38,
        FareRuleFirst = 39,
        FareRuleLast = 40,
        SlotCount = 41
    };

    std::array<std::string_view, SlotCount> slotTexts{}; // slot 33 stays empty
    int cycleDays = 0;

    std::string_view slot(int s) const { return s >= 0 && s < SlotCount ? slotTexts[s] : std::string_view{}; }
    std::string_view trainNumbers() const { return slotTexts[TrainNumbers]; }
    std::string_view classCode() const { return slotTexts[ClassCode]; }
    std::string_view classAvailability() const { return slotTexts[ClassAvailability]; }
    std::string_view airConditioned() const { return slotTexts[AirConditioned]; }
    std::string_view originStation() const { return slotTexts[OriginStation]; }
    std::string_view terminalStation() const { return slotTexts[TerminalStation]; }
    // Category j = 0..5.
    std::string_view tariffCode(int j) const { return slot(TariffCode0 + j); }
    std::string_view adjustPercent1(int j) const { return slot(AdjustPercent1_0 + j); }
    std::string_view adjustPercent2(int j) const { return slot(AdjustPercent2_0 + j); }
    // Category j = 1..5.
    std::string_view lineCode(int j) const {
        return j >= 1 && j <= 5 ? slotTexts[LineCodeBase + j] : std::string_view{};
    }
    std::string_view routeFirst() const { return slotTexts[RouteFirst]; }
    std::string_view routeLast() const { return slotTexts[RouteLast]; }
    std::string_view originStop() const { return slotTexts[OriginStop]; }
    std::string_view terminalStop() const { return slotTexts[TerminalStop]; }
    std::string_view dayPattern() const { return slotTexts[DayPattern]; }
    std::string_view validFrom() const { return slotTexts[ValidFrom]; }
    std::string_view validTo() const { return slotTexts[ValidTo]; }
    std::string_view dayRuleFirst() const { return slotTexts[DayRuleFirst]; }
    std::string_view dayRuleLast() const { return slotTexts[DayRuleLast]; }
    std::string_view fareRuleFirst() const { return slotTexts[FareRuleFirst]; }
    std::string_view fareRuleLast() const { return slotTexts[FareRuleLast]; }
};

void parseStop(const TimetableDb& db, std::string_view stopRecord, StopInfo& target);
void parseTrain(const TimetableDb& db, std::string_view trainRecord, TrainInfo& target);

// Station name of a station index text, trailing ASCII blanks removed (a trailing
// full-width blank stays).
std::string_view stationNameOf(const TimetableDb& db, std::string_view stationIndexText);
std::string_view stationNameOf(const TimetableDb& db, int stationIndex);
// The names of stationNameOf kept by station index once read, for the searches that name
// the same stations row after row. They are those of the image last asked about: another
// image (a reload) starts them afresh.
class StationNames {
public:
    std::string_view of(const TimetableDb& db, std::string_view stationIndexText) {
        // The rows of one search name the same one or two stations over and over: the last
        // two whole index texts asked about are matched as words before any lookup.
        if (stationIndexText.size() == kIndexWidth && db.imageId() == image_) {
            const std::uint32_t key = wordOf(stationIndexText);
            for (const Recent& r : recent_)
                if (r.key == key && r.name.data() != nullptr) return r.name;
        }
        return read(db, stationIndexText);
    }

private:
    static constexpr std::size_t kIndexWidth = 4;
    static std::uint32_t wordOf(std::string_view text) {
        std::uint32_t w = 0;
        std::memcpy(&w, text.data(), kIndexWidth);
        return w;
    }
    std::string_view read(const TimetableDb& db, std::string_view stationIndexText);

    struct Recent {
        std::uint32_t key = 0;
        std::string_view name; // a null data() for an unused entry
    };
    std::uint64_t image_ = 0;
    std::vector<std::string_view> names_; // a null data() for a name not read yet
    std::array<Recent, 2> recent_{};
    std::size_t nextRecent_ = 0;
};

// Complete train number text of a train index text, trailing blanks removed.
std::string_view trainNumbersOf(const TimetableDb& db, std::string_view trainIndexText);

} // namespace mocheng::data
