#pragma once
// A whole network as its readable sources describe it, before any index is computed.
// Texts are GB2312 bytes, as in the data file; dates are "yyyymmdd", times "HHMM" or empty.
// The builder turns this into kelu.dll; the dumper makes it back from a data file.

#include "tools/source_error.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace mocheng::tools {

inline constexpr int kTariffCategories = 6; // 0 = main distance, 1..5 own categories
inline constexpr int kTariffKmCategories = 7;
inline constexpr int kFareAmounts = 9;

struct StationSource {
    std::string name;     // at most 10 bytes
    std::string initials; // pinyin initials, upper case, 1 to 5 letters
    std::string province; // for the reader of the sources only; not stored
    SourcePlace at;
};

struct StopSource {
    std::string station; // station name
    std::string arrive;  // "HHMM"; empty at the first stop
    std::string depart;  // "HHMM"; empty at the last stop
    int day = 0;         // day of the stop counted from the departure at the first station
    int km = 0;          // from the train's first station
    std::string number;  // the train number borne at this stop
    std::optional<std::array<int, kTariffKmCategories>> tariffKm; // cumulative per category
    SourcePlace at;
};

struct CategorySource {
    std::string tariff;   // one character, or empty
    std::string percent1; // up to two digits, or empty
    std::string percent2;
    std::string lineCode; // three characters (categories 1..5), or empty
};

struct DayRuleSource {
    std::string from, to;
    char kind = '0'; // '0', '1', 'P', 'Q', 'R'
    int cycle = 1;
    long long pattern = 1;
    std::string station;        // 'P', 'Q', 'R' only
    std::string arrive, depart; // 'P' only
    SourcePlace at;
};

struct FareRuleSource {
    std::string from, to;
    char scope = 'z';
    int cycle = 1;
    long long mask = 1;
    std::string key; // five digits
    SourcePlace at;
};

struct TrainSource {
    std::string id;      // unique name of the train in the sources
    std::string numbers; // "K1/K4": every number the train bears, joined by "/"
    char classCode = '1';
    std::string seats; // classAvailability, four digits
    char airConditioned = '1';
    // Tariff data. With tariff "-" the six categories below are used (a TrainExtras record);
    // otherwise category 0 is the tariff code and its two percentages.
    std::array<CategorySource, kTariffCategories> categories;
    bool perCategory = false;
    int cycle = 1;
    long long pattern = 1;
    std::string validFrom, validTo;
    std::vector<StopSource> stops; // in route order
    std::vector<DayRuleSource> dayRules;
    std::vector<FareRuleSource> fareRules;
    SourcePlace at;
};

// Amounts of a fare scale band in whole yuan, in the order of the band record.
struct BandSource {
    std::string scale; // three characters
    int fromKm = 0, toKm = 0;
    std::array<int, kFareAmounts> plain{};
    std::array<int, kFareAmounts> airCon{};
    SourcePlace at;
};

// Amounts in tenths of a yuan, in the order of the StationFares/KeyedFares record.
struct StationFareSource {
    std::string from, to, train; // two station names and a train id
    std::array<int, kFareAmounts> fares{};
    SourcePlace at;
};

struct KeyedFareSource {
    std::string from, to, key;
    std::array<int, kFareAmounts> fares{};
    SourcePlace at;
};

struct AdjustmentSource {
    std::string train; // train id
    std::string from, to;
    int all = 100, hardSeat = 100, softSeat = 100, hardSleeper = 100, softSleeper = 100;
    SourcePlace at;
};

struct ExemptSource {
    std::string code;    // three characters, "145" to "150"
    std::string station; // station name
    SourcePlace at;
};

struct NetworkSource {
    int dataVersion = 0;
    std::vector<StationSource> stations;
    std::vector<TrainSource> trains;
    std::vector<BandSource> bands;
    std::vector<StationFareSource> stationFares;
    std::vector<KeyedFareSource> keyedFares;
    std::vector<AdjustmentSource> adjustments;
    std::vector<ExemptSource> exempt;
};

} // namespace mocheng::tools
