#include "data/records.h"

#include "data/record.h"

namespace mocheng::data {

void parseStop(const TimetableDb& db, std::string_view rec, StopInfo& s) {
    namespace S = StopsLayout;
    s.stationIndex = field(rec, S::stationIndex);
    s.trainIndex = field(rec, S::trainIndex);
    s.stopSeq = field(rec, S::stopSeq);
    s.km = numberField(rec, S::km);
    s.arriveTime = field(rec, S::arriveTime);
    s.departTime = field(rec, S::departTime);
    s.dayOffset = field(rec, S::dayOffset);
    s.stopTrainNumber = trimLeft(field(rec, S::stopTrainNumber));
    s.tariffKmIndex = field(rec, S::tariffKmIndex);
    if (s.tariffKmIndex != kNone5) {
        const std::string_view km = db.readRecord(Table::StopTariffKm, toNumber(s.tariffKmIndex));
        for (int c = 0; c < StopTariffKmLayout::kCategoryCount; ++c)
            s.tariffKm[c] = numberField(km, StopTariffKmLayout::tariffKm(c));
    } else {
        s.tariffKm = {s.km, 0, 0, 0, 0, 0, 0};
    }
}

void parseTrain(const TimetableDb& db, std::string_view rec, TrainInfo& t) {
    namespace T = TrainsLayout;
    using S = TrainInfo::Slot;
    // The slots of categories 1..5 hold a view only when the train has extras.
    for (int j = 1; j <= 5; ++j) {
        t.slotTexts[S::TariffCode0 + j] = {};
        t.slotTexts[S::AdjustPercent1_0 + j] = {};
        t.slotTexts[S::AdjustPercent2_0 + j] = {};
        t.slotTexts[S::LineCodeBase + j] = {};
    }
    t.slotTexts[S::LineCodeBase] = {};
    t.slotTexts[S::CycleDays] = {};
    t.slotTexts[S::TrainNumbers] = field(rec, T::trainNumbers);
    t.slotTexts[S::ClassCode] = field(rec, T::classCode);
    t.slotTexts[S::ClassAvailability] = field(rec, T::classAvailability);
    t.slotTexts[S::AirConditioned] = field(rec, T::airConditioned);
    t.slotTexts[S::OriginStation] = field(rec, T::originStation);
    t.slotTexts[S::TerminalStation] = field(rec, T::terminalStation);
    t.slotTexts[S::TariffCode0] = field(rec, T::tariffCode);
    t.slotTexts[S::AdjustPercent1_0] = field(rec, T::adjustPercent1);
    t.slotTexts[S::AdjustPercent2_0] = field(rec, T::adjustPercent2);
    t.slotTexts[S::RouteFirst] = field(rec, T::routeFirst);
    t.slotTexts[S::RouteLast] = field(rec, T::routeLast);
    t.slotTexts[S::OriginStop] = field(rec, T::originStop);
    t.slotTexts[S::TerminalStop] = field(rec, T::terminalStop);
    t.cycleDays = numberField(rec, T::cycleDays);
    t.slotTexts[S::DayPattern] = field(rec, T::dayPattern);
    t.slotTexts[S::ValidFrom] = field(rec, T::validFrom);
    t.slotTexts[S::ValidTo] = field(rec, T::validTo);
    t.slotTexts[S::DayRuleFirst] = field(rec, T::dayRuleFirst);
    t.slotTexts[S::DayRuleLast] = field(rec, T::dayRuleLast);
    t.slotTexts[S::FareRuleFirst] = field(rec, T::fareRuleFirst);
    t.slotTexts[S::FareRuleLast] = field(rec, T::fareRuleLast);

    if (t.slotTexts[S::TariffCode0] == std::string_view(&T::kExtrasMarker, 1)) {
        namespace X = TrainExtrasLayout;
        const std::string_view extras = db.readRecord(Table::TrainExtras, numberField(rec, T::extrasIndex));
        for (int j = 0; j <= 5; ++j) {
            t.slotTexts[S::TariffCode0 + j] = field(extras, X::tariffCode(j));
            t.slotTexts[S::AdjustPercent1_0 + j] = field(extras, X::adjustPercent1(j));
            t.slotTexts[S::AdjustPercent2_0 + j] = field(extras, X::adjustPercent2(j));
            if (j >= 1) t.slotTexts[S::LineCodeBase + j] = field(extras, X::lineCode(j));
        }
    }
}

std::string_view stationNameOf(const TimetableDb& db, int stationIndex) {
    return trimRight(field(db.readRecord(Table::Stations, stationIndex), StationsLayout::stationName));
}

std::string_view stationNameOf(const TimetableDb& db, std::string_view stationIndexText) {
    return stationNameOf(db, toNumber(stationIndexText));
}

std::string_view StationNames::of(const TimetableDb& db, std::string_view stationIndexText) {
    static constexpr char kNoName[] = "";
    if (db.imageId() != image_) {
        image_ = db.imageId();
        names_.assign(static_cast<std::size_t>(db.recordCount(Table::Stations)), {});
    }
    const int index = toNumber(stationIndexText);
    if (index < 0 || index >= static_cast<int>(names_.size())) return stationNameOf(db, index);
    std::string_view& name = names_[static_cast<std::size_t>(index)];
    if (name.data() == nullptr) {
        name = stationNameOf(db, index);
        if (name.data() == nullptr) name = {kNoName, 0};
    }
    return name;
}

std::string_view trainNumbersOf(const TimetableDb& db, std::string_view trainIndexText) {
    return trimRight(field(db.readRecord(Table::Trains, toNumber(trainIndexText)), TrainsLayout::trainNumbers));
}

} // namespace mocheng::data
