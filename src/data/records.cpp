/*
 * Turns fixed-width records of the store into stops and trains, and index texts into station names
 * and train numbers. Each parser reads one record and follows at most one link from it, to the
 * category distances or to the extras. Both overwrite their whole target, so one object can serve
 * record after record. StationNames::read is the slow path behind StationNames::of and fills both
 * of its caches, which hold for one image id.
 */
#include "data/records.h"

#include "data/record.h"

namespace mocheng::data {

namespace {

// Every field read below lies inside its table's record width.
constexpr bool fitsIn(Table t, Field f) { return f.offset + f.width <= static_cast<std::size_t>(recordSize(t)); }
// Each layout is checked at its far end: 29 + 5 = 34 fills a Stops record exactly, so widening
// that field alone stops the build.
static_assert(fitsIn(Table::Stops, StopsLayout::tariffKmIndex) && fitsIn(Table::Stops, StopsLayout::stopTrainNumber));
static_assert(fitsIn(Table::StopTariffKm, StopTariffKmLayout::tariffKm(StopTariffKmLayout::kCategoryCount - 1)));
static_assert(fitsIn(Table::Trains, TrainsLayout::fareRuleLast) && fitsIn(Table::Trains, TrainsLayout::trainNumbers));
static_assert(fitsIn(Table::TrainExtras, TrainExtrasLayout::lineCode(5)) &&
              fitsIn(Table::TrainExtras, TrainExtrasLayout::adjustPercent2(5)));

} // namespace

void parseStop(const TimetableDb& db, std::string_view rec, StopInfo& s) {
    namespace S = StopsLayout;
    const FieldReader f(rec, Table::Stops);
    s.stationIndex = f(S::stationIndex);
    s.trainIndex = f(S::trainIndex);
    s.stopSeq = f(S::stopSeq);
    s.km = f.number(S::km);
    s.arriveTime = f(S::arriveTime);
    s.departTime = f(S::departTime);
    s.dayOffset = f(S::dayOffset);
    s.stopTrainNumber = trimLeft(f(S::stopTrainNumber));
    s.tariffKmIndex = f(S::tariffKmIndex);
    // The sentinel is tested before the link is followed, as 99999 stands for no record. Without a
    // link the stop's own km serves as category 0 and the other six become 0.
    if (s.tariffKmIndex != kNone5) {
        const FieldReader km(db.readRecord(Table::StopTariffKm, toNumber(s.tariffKmIndex)), Table::StopTariffKm);
        for (int c = 0; c < StopTariffKmLayout::kCategoryCount; ++c)
            s.tariffKm[c] = km.number(StopTariffKmLayout::tariffKm(c));
    } else {
        s.tariffKm = {s.km, 0, 0, 0, 0, 0, 0};
    }
}

void parseTrain(const TimetableDb& db, std::string_view rec, TrainInfo& t) {
    namespace T = TrainsLayout;
    using S = TrainInfo::Slot;
    const FieldReader f(rec, Table::Trains);
    // The slots of categories 1..5 hold a view only when the train has extras.
    for (int j = 1; j <= 5; ++j) {
        t.slotTexts[S::TariffCode0 + j] = {};
        t.slotTexts[S::AdjustPercent1_0 + j] = {};
        t.slotTexts[S::AdjustPercent2_0 + j] = {};
        t.slotTexts[S::LineCodeBase + j] = {};
    }
    // LineCodeBase is 23, the same slot as AdjustPercent2_0 + 5; line codes themselves start one
    // slot later.
    t.slotTexts[S::LineCodeBase] = {};
    t.slotTexts[S::CycleDays] = {};
    t.slotTexts[S::TrainNumbers] = f(T::trainNumbers);
    t.slotTexts[S::ClassCode] = f(T::classCode);
    t.slotTexts[S::ClassAvailability] = f(T::classAvailability);
    t.slotTexts[S::AirConditioned] = f(T::airConditioned);
    t.slotTexts[S::OriginStation] = f(T::originStation);
    t.slotTexts[S::TerminalStation] = f(T::terminalStation);
    t.slotTexts[S::TariffCode0] = f(T::tariffCode);
    t.slotTexts[S::AdjustPercent1_0] = f(T::adjustPercent1);
    t.slotTexts[S::AdjustPercent2_0] = f(T::adjustPercent2);
    t.slotTexts[S::RouteFirst] = f(T::routeFirst);
    t.slotTexts[S::RouteLast] = f(T::routeLast);
    t.slotTexts[S::OriginStop] = f(T::originStop);
    t.slotTexts[S::TerminalStop] = f(T::terminalStop);
    t.cycleDays = f.number(T::cycleDays);
    t.slotTexts[S::DayPattern] = f(T::dayPattern);
    t.slotTexts[S::ValidFrom] = f(T::validFrom);
    t.slotTexts[S::ValidTo] = f(T::validTo);
    t.slotTexts[S::DayRuleFirst] = f(T::dayRuleFirst);
    t.slotTexts[S::DayRuleLast] = f(T::dayRuleLast);
    t.slotTexts[S::FareRuleFirst] = f(T::fareRuleFirst);
    t.slotTexts[S::FareRuleLast] = f(T::fareRuleLast);

    // With the marker, the four characters at offset 33 are one extras index, not two percentages:
    // "0123" was stored above as "01" and "23" and is now read as 123. The loop therefore starts
    // at category 0, replacing both halves and the marker itself.
    if (t.slotTexts[S::TariffCode0] == std::string_view(&T::kExtrasMarker, 1)) {
        namespace X = TrainExtrasLayout;
        const FieldReader extras(db.readRecord(Table::TrainExtras, f.number(T::extrasIndex)), Table::TrainExtras);
        for (int j = 0; j <= 5; ++j) {
            t.slotTexts[S::TariffCode0 + j] = extras(X::tariffCode(j));
            t.slotTexts[S::AdjustPercent1_0 + j] = extras(X::adjustPercent1(j));
            t.slotTexts[S::AdjustPercent2_0 + j] = extras(X::adjustPercent2(j));
            // Category 0 has no line code: lineCode(0) would wrap round to offset 27, inside the
            // second percentages.
            if (j >= 1) t.slotTexts[S::LineCodeBase + j] = extras(X::lineCode(j));
        }
    }
}

std::string_view stationNameOf(const TimetableDb& db, int stationIndex) {
    return trimRight(field(db.readRecord(Table::Stations, stationIndex), StationsLayout::stationName));
}

std::string_view stationNameOf(const TimetableDb& db, std::string_view stationIndexText) {
    return stationNameOf(db, toNumber(stationIndexText));
}

std::string_view StationNames::read(const TimetableDb& db, std::string_view stationIndexText) {
    static constexpr char kNoName[] = "";
    if (db.imageId() != image_) {
        // The recent pairs must go along with the names: their keys would still match, while their
        // views point into the earlier image.
        image_ = db.imageId();
        names_.assign(static_cast<std::size_t>(db.recordCount(Table::Stations)), {});
        recent_ = {};
    }
    const int index = toNumber(stationIndexText);
    if (index < 0 || index >= static_cast<int>(names_.size())) return stationNameOf(db, index);
    std::string_view& name = names_[static_cast<std::size_t>(index)];
    if (name.data() == nullptr) {
        name = stationNameOf(db, index);
        // Null data() means not read yet, so a missing name is kept as an empty view with a real
        // address and is not looked up again.
        if (name.data() == nullptr) name = {kNoName, 0};
    }
    // wordOf copies four bytes, so shorter texts must stay out. Flipping between 0 and 1
    // overwrites the older of the two entries.
    if (stationIndexText.size() == kIndexWidth) {
        recent_[nextRecent_] = {wordOf(stationIndexText), name};
        nextRecent_ ^= 1;
    }
    return name;
}

std::string_view trainNumbersOf(const TimetableDb& db, std::string_view trainIndexText) {
    return trimRight(field(db.readRecord(Table::Trains, toNumber(trainIndexText)), TrainsLayout::trainNumbers));
}

} // namespace mocheng::data
