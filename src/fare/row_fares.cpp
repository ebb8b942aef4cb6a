// The fares of one journey: each distance category priced by its tariff code, then the
// levies, the deduction and the "－" of the classes that the train does not carry.

#include "data/record.h"
#include "fare/segment_parts.h"

#include <array>

namespace mocheng::fare {
namespace {

// The tariff code of category j, '\0' when it is empty. A blank code is empty: in a
// TrainExtras record it means "the code of category 0" (see priceCategory).
char codeOf(const data::TrainInfo& train, int j) {
    const std::string_view code = train.tariffCode(j);
    return code.empty() || code.front() == ' ' ? '\0' : code.front();
}

char availability(const data::TrainInfo& train, std::size_t i) {
    const std::string_view a = train.classAvailability();
    return i < a.size() ? a[i] : '\0';
}

int percentOf(std::string_view text) { return data::toNumber(text); }

// The per-class levy: 1 yuan on a reference amount above 5, else half a yuan.
struct Levy {
    bool on = false;
    Tenths of(Tenths reference) const { return on ? (reference > 50 ? 10 : 5) : 0; }
};

void addBerthAmount(Fare& berth) { berth = oneDecimalFare(berth.tenths + tenthsOf(kBerthAmount)); }

void addBerthAmounts(FareSet& f) {
    for (Fare& berth : f.hardBerths) addBerthAmount(berth);
    for (Fare& berth : f.softBerths) addBerthAmount(berth);
}

// A seat class with `extra` added: "－" when not carried or not above 0.
Fare finishedSeat(const Fare& fare, bool carried, Tenths extra) {
    if (!carried) return noFare();
    const Tenths v = fare.tenths + extra;
    return v <= 0 ? noFare() : shownFare(v);
}

// Soft seat, first and second class. A class that the seat-class digit excludes has no
// fare even when a category priced it regardless of the digit.
void finishSeatClasses(FareSet& f, const data::TrainInfo& train, Tenths classLevy, Tenths deduction) {
    const TariffClass tc = tariffClassOf(train);
    const Tenths extra = tenthsOf(roundHalfUp(f.tariffKm[6] * 0.09)) + classLevy - deduction;
    f.secondClass = finishedSeat(f.secondClass, tc.hasSecondClass(), extra);
    f.firstClass = finishedSeat(f.firstClass, tc.hasFirstClass(), extra);
    f.softSeat = finishedSeat(f.softSeat, tc.hasSoftSeat(), extra);
}

// The berths with `extra` added; true when the sleeper column shows them, that is when the
// lower berth is above 10 yuan.
template <std::size_t N>
bool finishBerths(std::array<Fare, N>& berths, Tenths extra) {
    for (Fare& berth : berths) berth = shownFare(berth.tenths + extra);
    return berths.back().tenths > 100;
}

void finishSoftSleeper(FareSet& f, const data::TrainInfo& train, Tenths classLevy, Tenths deduction) {
    if (availability(train, 3) != '1') {
        f.softSleeper = false;
        return;
    }
    const Tenths k = tenthsOf(roundHalfUp(f.tariffKm[6] * 0.16));
    f.softSleeper = finishBerths(f.softBerths, k + classLevy - deduction);
}

int otherCategoriesKm(const FareSet& f) {
    int km = 0;
    for (int j = 1; j <= 5; ++j) km += f.tariffKm[j];
    return km;
}

Tenths deductionTenths(int km) { return tenthsOf(deductionOf(km)); }

} // namespace

FareWork::FareWork(const FareInput& input, FareTableIndex& index) : in(input), tableIndex(index) {
    distanceKm = in.journey.distanceKm;
    set.tariffKm = in.journey.tariffKm;
    for (std::size_t c = 0; c <= 5; ++c) tariffKmSum += set.tariffKm[c];
}

FareJourney journeyOf(const data::StopInfo& departure, const data::StopInfo& arrival) {
    FareJourney j{departure.stationIndex, arrival.stationIndex, departure.trainIndex, departure.dayOffset,
                  arrival.km - departure.km};
    for (std::size_t c = 0; c < j.tariffKm.size(); ++c) j.tariffKm[c] = arrival.tariffKm[c] - departure.tariffKm[c];
    return j;
}

FareSet FarePricer::price(const FareRequest& request) {
    data::TrainInfo train;
    data::parseTrain(db_, db_.readRecord(data::Table::Trains, request.trainRecord), train);
    return engine.compute(FareInput{db_, train, request.journey, request.expressFactor, request.travelDate});
}

FareSet FareEngine::compute(const FareInput& in) {
    bool softByDifference = false;
    for (int j = 1; j <= 5; ++j) softByDifference = softByDifference || codeOf(in.train, j) == '6';
    if (!softByDifference) return journeyFares(in, tableIndex);
    // Code "6": the soft classes are priced by difference, the hard ones merged.
    const FareSet soft = softClassFares(in, tableIndex);
    FareSet f = journeyFares(in, tableIndex);
    f.softSeat = soft.softSeat;
    f.secondClass = soft.secondClass;
    f.firstClass = soft.firstClass;
    f.softBerths = soft.softBerths;
    f.softSleeper = soft.softSleeper;
    return f;
}

void priceCategory(FareWork& w, int j) {
    const data::TrainInfo& t = w.in.train;
    char code = codeOf(t, j);
    if (j > 0 && code == '\0') code = codeOf(t, 0);
    const int km = w.set.tariffKm[j];
    int p1 = percentOf(t.adjustPercent1(j));
    const int p2 = percentOf(t.adjustPercent2(j));
    // A blank-padded scale code is empty, like the codes: it names no scale.
    std::string_view line = t.lineCode(j);
    if (line.find_first_not_of(' ') == std::string_view::npos) line = {};
    switch (code) {
    case '0':
    case '6': addDifferenceSegment(w, km, p1, p2); break;
    case '1':
        if (p1 == 0 && percentOf(t.adjustPercent1(0)) > 0) p1 = percentOf(t.adjustPercent1(0));
        addFullSegment(w, km, p1, p2);
        break;
    case '4': addLineSegment(w, km, p1, p2, line); break;
    case '5': addLineSeatSegment(w, km, p1, p2, line); break;
    case '7':
    case '8': addTrainTableSegment(w, km, p1, p2); break;
    default: break;
    }
}

FareSet journeyFares(const FareInput& in, FareTableIndex& index) {
    FareWork w(in, index);
    FareSet& f = w.set;
    const data::TrainInfo& t = in.train;

    // Merge: the main distance of code "1" with every "2" and "6" category.
    w.mergedKm = codeOf(t, 0) == '1' ? f.tariffKm[0] : 0;
    for (int j = 1; j <= 5; ++j) {
        const char code = codeOf(t, j);
        if (code == '2' || code == '6') {
            w.mergedKm += f.tariffKm[j];
            f.tariffKm[j] = 0;
        }
        if (code == '5') w.seatOnlyKm += f.tariffKm[j];
    }

    bool mergedPriced = false;
    bool firstPriced = false;
    if (w.mergedKm >= 1) {
        f.tariffKm[0] = w.mergedKm;
        priceMergedDistance(w);
        mergedPriced = true;
    } else if (f.tariffKm[0] >= 1) {
        priceCategory(w, 0);
    } else if (codeOf(t, 0) == '7') {
        // A train-table train without main distance: its fare is that of category 1. It
        // is priced once, not again in the loop below.
        priceCategory(w, 1);
        firstPriced = true;
    }
    for (int j = 1; j <= 5; ++j) {
        if (j == 1 && firstPriced) continue;
        if (f.tariffKm[j] > 0 && codeOf(t, j) != '2') priceCategory(w, j);
    }

    applyDatedAdjustment(w);

    // Levies: the long-distance levy L, the class levy and the deduction.
    const bool trainTable = codeOf(t, 0) == '7' || codeOf(t, 1) == '7';
    const Tenths longDistance = w.distanceKm > 200 ? 10 : 0;
    Tenths l = 0;
    Tenths deduction = 0;
    Levy levy;
    const std::string_view classCode = t.classCode();
    if (!trainTable) {
        l = longDistance;
        levy.on = true;
        if (!mergedPriced) addBerthAmounts(f);
        deduction = deductionTenths(w.mergedKm + otherCategoriesKm(f));
    } else if (codeOf(t, 0) != '1' && classCode != "D" && classCode != "G" && !t.trainNumbers().starts_with('S')) {
        l = longDistance;
        levy.on = true;
        if (f.hardSeatValue == 0) f.hardSeatValue = f.hardSeat.tenths;
        if (f.softSeatValue == 0) f.softSeatValue = f.softSeat.tenths;
        if (f.softSeatValue == 0) f.softSeatValue = f.secondClass.tenths;
        addBerthAmounts(f);
    }
    const Tenths hardLevy = levy.of(f.hardSeatValue);
    const Tenths softLevy = levy.of(f.softSeatValue);

    f.hardSeat = finishedSeat(f.hardSeat, availability(t, 0) == '1', l + hardLevy - deduction);
    finishSeatClasses(f, t, softLevy, deduction);
    if (availability(t, 2) == '1') {
        const Tenths k = tenthsOf(roundHalfUp(f.tariffKm[6] * 0.1));
        f.hardSleeper = finishBerths(f.hardBerths, k + l + hardLevy - deduction);
    }
    finishSoftSleeper(f, t, softLevy, deduction);
    return f;
}

FareSet softClassFares(const FareInput& in, FareTableIndex& index) {
    FareWork w(in, index);
    FareSet& f = w.set;
    const data::TrainInfo& t = in.train;

    // Only "2" is merged here; the "6" categories are priced by difference, and the set
    // keeps every category's kilometres.
    w.mergedKm = codeOf(t, 0) == '1' ? f.tariffKm[0] : 0;
    for (int j = 1; j <= 5; ++j) {
        if (codeOf(t, j) == '2') w.mergedKm += f.tariffKm[j];
        if (codeOf(t, j) == '5') w.seatOnlyKm += f.tariffKm[j];
    }

    bool mergedPriced = false;
    if (w.mergedKm >= 1) {
        priceMergedDistance(w);
        mergedPriced = true;
    } else if (f.tariffKm[0] >= 1) {
        priceCategory(w, 0);
    }
    for (int j = 1; j <= 5; ++j)
        if (f.tariffKm[j] > 0 && codeOf(t, j) != '2') priceCategory(w, j);

    applyDatedAdjustment(w);

    if (!mergedPriced) {
        for (Fare& berth : f.softBerths) addBerthAmount(berth);
    }
    Levy levy;
    Tenths deduction = 0;
    if (codeOf(t, 0) != '7' && codeOf(t, 1) != '7') {
        levy.on = true;
        // The merged "2" categories still hold their kilometres, so they count twice.
        deduction = deductionTenths(w.mergedKm + otherCategoriesKm(f));
    } else {
        levy.on = codeOf(t, 0) == '1';
    }
    const Tenths softLevy = levy.of(f.softSeatValue);

    finishSeatClasses(f, t, softLevy, deduction);
    finishSoftSleeper(f, t, softLevy, deduction);
    return f;
}

} // namespace mocheng::fare
