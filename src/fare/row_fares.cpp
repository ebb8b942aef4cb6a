// The fares of one result row: each distance category priced by its tariff code, then the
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
    double of(double reference) const { return on ? (reference > 5 ? 1 : 0.5) : 0; }
};

void addBerthAmountTo(std::string& text) { text = oneDecimalText(fareAmount(text) + kBerthAmount); }

// Soft seat, first and second class. A class that the seat-class digit excludes shows
// "－" even when a category priced it regardless of the digit.
void finishSeatClasses(FareRow& row, const data::TrainInfo& train, double classLevy, double deduction) {
    const TariffClass tc = tariffClassOf(train);
    const double k6 = roundHalfUp(row.tariffKm[6] * 0.09);
    const auto finish = [&](std::string& text, bool carried) {
        if (!carried) {
            text = noFareText();
            return;
        }
        const double v = fareAmount(text) + k6 + classLevy - deduction;
        text = v <= 0 ? noFareText() : shownFare(v);
    };
    finish(row.fareSecondClass, tc.hasSecondClass());
    finish(row.fareFirstClass, tc.hasFirstClass());
    finish(row.fareSoftSeat, tc.hasSoftSeat());
}

// Writes the berth texts with `extra` added and joins them; a lower berth of 10 or less
// hides the joined text.
template <std::size_t N>
void finishBerths(FareRow& row, const std::array<std::string FareRow::*, N>& berths, std::string& joined,
                  double extra) {
    double lower = 0;
    joined.clear();
    for (std::size_t b = 0; b < N; ++b) {
        std::string& text = row.*berths[b];
        const double v = fareAmount(text) + extra;
        text = shownFare(v);
        if (b + 1 == N) lower = v;
        if (b > 0) joined += '/';
        joined += text;
    }
    if (lower <= 10) joined = noFareText();
}

void finishSoftSleeper(FareRow& row, const data::TrainInfo& train, double classLevy, double deduction) {
    if (availability(train, 3) != '1') {
        row.fareSoftSleeper = noFareText();
        return;
    }
    const double k = roundHalfUp(row.tariffKm[6] * 0.16);
    finishBerths<2>(row, {&FareRow::fareSoftSleeperUpper, &FareRow::fareSoftSleeperLower}, row.fareSoftSleeper,
                    k + classLevy - deduction);
}

int otherCategoriesKm(const FareRow& row) {
    int km = 0;
    for (int j = 1; j <= 5; ++j) km += row.tariffKm[j];
    return km;
}

} // namespace

void FareEngine::priceRow(FareRow& row, const FareInput& in) {
    bool softByDifference = false;
    for (int j = 1; j <= 5; ++j) softByDifference = softByDifference || codeOf(in.train, j) == '6';
    if (!softByDifference) {
        computeRowFares(row, in);
        return;
    }
    // Code "6": the soft classes are priced by difference, the hard ones merged.
    computeSoftClassFares(row, in);
    std::string softSeat = row.fareSoftSeat, second = row.fareSecondClass, first = row.fareFirstClass;
    std::string sleeper = row.fareSoftSleeper, upper = row.fareSoftSleeperUpper, lower = row.fareSoftSleeperLower;
    computeRowFares(row, in);
    row.fareSoftSeat = std::move(softSeat);
    row.fareSecondClass = std::move(second);
    row.fareFirstClass = std::move(first);
    row.fareSoftSleeper = std::move(sleeper);
    row.fareSoftSleeperUpper = std::move(upper);
    row.fareSoftSleeperLower = std::move(lower);
}

void FareEngine::priceCategory(FareRow& row, const FareInput& in, int j) {
    const data::TrainInfo& t = in.train;
    char code = codeOf(t, j);
    if (j > 0 && code == '\0') code = codeOf(t, 0);
    const int km = row.tariffKm[j];
    int p1 = percentOf(t.adjustPercent1(j));
    const int p2 = percentOf(t.adjustPercent2(j));
    // A blank-padded scale code is empty, like the codes: it names no scale.
    std::string_view line = t.lineCode(j);
    if (line.find_first_not_of(' ') == std::string_view::npos) line = {};
    switch (code) {
    case '0':
    case '6': addDifferenceSegment(row, in, km, p1, p2); break;
    case '1':
        if (p1 == 0 && percentOf(t.adjustPercent1(0)) > 0) p1 = percentOf(t.adjustPercent1(0));
        addFullSegment(row, in, km, p1, p2);
        break;
    case '4': addLineSegment(row, in, km, p1, p2, line); break;
    case '5': addLineSeatSegment(row, in, km, p1, p2, line); break;
    case '7':
    case '8': addTrainTableSegment(row, in, km, p1, p2); break;
    default: break;
    }
}

void FareEngine::computeRowFares(FareRow& row, const FareInput& in) {
    const data::TrainInfo& t = in.train;
    seatDeduction = softBerthDeduction = 0;
    row.hardSeatValue = row.softSeatValue = 0;
    for (auto f : {&FareRow::fareHardSeat, &FareRow::fareSoftSeat, &FareRow::fareFirstClass, &FareRow::fareSecondClass,
                   &FareRow::fareHardSleeper, &FareRow::fareHardSleeperUpper, &FareRow::fareHardSleeperMiddle,
                   &FareRow::fareHardSleeperLower, &FareRow::fareSoftSleeper, &FareRow::fareSoftSleeperUpper,
                   &FareRow::fareSoftSleeperLower})
        (row.*f).clear();

    // Merge: the main distance of code "1" with every "2" and "6" category.
    mergedKm = codeOf(t, 0) == '1' ? row.tariffKm[0] : 0;
    seatOnlyKm = 0;
    for (int j = 1; j <= 5; ++j) {
        const char code = codeOf(t, j);
        if (code == '2' || code == '6') {
            mergedKm += row.tariffKm[j];
            row.tariffKm[j] = 0;
        }
        if (code == '5') seatOnlyKm += row.tariffKm[j];
    }

    bool mergedPriced = false;
    bool firstPriced = false;
    if (mergedKm >= 1) {
        row.tariffKm[0] = mergedKm;
        priceMergedDistance(row, in);
        mergedPriced = true;
    } else if (row.tariffKm[0] >= 1) {
        priceCategory(row, in, 0);
    } else if (codeOf(t, 0) == '7') {
        // A train-table train without main distance: its fare is that of category 1. It
        // is priced once, not again in the loop below.
        priceCategory(row, in, 1);
        firstPriced = true;
    }
    for (int j = 1; j <= 5; ++j) {
        if (j == 1 && firstPriced) continue;
        if (row.tariffKm[j] > 0 && codeOf(t, j) != '2') priceCategory(row, in, j);
    }

    applyDatedAdjustment(row, in, in.departureStop.trainIndex);

    // Levies: the long-distance levy L, the class levy and the deduction.
    const bool trainTable = codeOf(t, 0) == '7' || codeOf(t, 1) == '7';
    const double longDistance = data::toNumber(row.distance) > 200 ? 1 : 0;
    double l = 0;
    Levy levy;
    const auto addBerthAmounts = [&] {
        for (auto f : kHardBerths) addBerthAmountTo(row.*f);
        for (auto f : kSoftBerths) addBerthAmountTo(row.*f);
    };
    const std::string_view classCode = t.classCode();
    if (!trainTable) {
        l = longDistance;
        levy.on = true;
        if (!mergedPriced) addBerthAmounts();
        fareDeduction(mergedKm + otherCategoriesKm(row));
    } else if (codeOf(t, 0) != '1' && classCode != "D" && classCode != "G" && !t.trainNumbers().starts_with('S')) {
        l = longDistance;
        levy.on = true;
        if (row.hardSeatValue == 0) row.hardSeatValue = fareAmount(row.fareHardSeat);
        if (row.softSeatValue == 0) row.softSeatValue = fareAmount(row.fareSoftSeat);
        if (row.softSeatValue == 0) row.softSeatValue = fareAmount(row.fareSecondClass);
        addBerthAmounts();
    }
    const double hardLevy = levy.of(row.hardSeatValue);
    const double softLevy = levy.of(row.softSeatValue);

    if (availability(t, 0) == '1') {
        const double v = fareAmount(row.fareHardSeat) + l + hardLevy - seatDeduction;
        row.fareHardSeat = v <= 0 ? noFareText() : shownFare(v);
    } else {
        row.fareHardSeat = noFareText();
    }

    finishSeatClasses(row, t, softLevy, seatDeduction);

    if (availability(t, 2) == '1') {
        const double k = roundHalfUp(row.tariffKm[6] * 0.1);
        finishBerths<3>(
            row, {&FareRow::fareHardSleeperUpper, &FareRow::fareHardSleeperMiddle, &FareRow::fareHardSleeperLower},
            row.fareHardSleeper, k + l + hardLevy - seatDeduction);
    } else {
        row.fareHardSleeper = noFareText();
    }

    finishSoftSleeper(row, t, softLevy, softBerthDeduction);
}

void FareEngine::computeSoftClassFares(FareRow& row, const FareInput& in) {
    const data::TrainInfo& t = in.train;
    seatDeduction = softBerthDeduction = 0;
    row.softSeatValue = 0;
    for (auto f : {&FareRow::fareSoftSeat, &FareRow::fareFirstClass, &FareRow::fareSecondClass,
                   &FareRow::fareSoftSleeper, &FareRow::fareSoftSleeperUpper, &FareRow::fareSoftSleeperLower})
        (row.*f).clear();

    // Only "2" is merged here; the "6" categories are priced by difference, and the row
    // keeps every category's kilometres.
    mergedKm = codeOf(t, 0) == '1' ? row.tariffKm[0] : 0;
    seatOnlyKm = 0;
    for (int j = 1; j <= 5; ++j) {
        if (codeOf(t, j) == '2') mergedKm += row.tariffKm[j];
        if (codeOf(t, j) == '5') seatOnlyKm += row.tariffKm[j];
    }

    bool mergedPriced = false;
    if (mergedKm >= 1) {
        priceMergedDistance(row, in);
        mergedPriced = true;
    } else if (row.tariffKm[0] >= 1) {
        priceCategory(row, in, 0);
    }
    for (int j = 1; j <= 5; ++j)
        if (row.tariffKm[j] > 0 && codeOf(t, j) != '2') priceCategory(row, in, j);

    applyDatedAdjustment(row, in, in.departureStop.trainIndex);

    if (!mergedPriced) {
        for (auto f : kSoftBerths) addBerthAmountTo(row.*f);
    }
    Levy levy;
    if (codeOf(t, 0) != '7' && codeOf(t, 1) != '7') {
        levy.on = true;
        // The merged "2" categories still hold their kilometres, so they count twice.
        fareDeduction(mergedKm + otherCategoriesKm(row));
    } else {
        levy.on = codeOf(t, 0) == '1';
    }
    const double softLevy = levy.of(row.softSeatValue);

    finishSeatClasses(row, t, softLevy, seatDeduction);
    finishSoftSleeper(row, t, softLevy, softBerthDeduction);
}

} // namespace mocheng::fare
