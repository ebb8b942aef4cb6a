#pragma once
// Layout of the data file kelu.dll. All binary integers are 32-bit little-endian.
//
//   offset 0   19 x int32  tableLength: bytes occupied by each table in the record area
//   offset 76  int32       dataVersion, yyyymmdd
//   offset 80  record area: table 0's records, then table 1's, ... no separators
//
// A table holds tableLength / recordSize records (truncating). A remainder is not skipped:
// its bytes begin the next table, which is how the format has always been read. Records are
// fixed-width text (GB2312, digits, blanks); a record's text ends at its first NUL byte.
//
// Each record type below has one table of fields (offset, width). Every reader in the
// program goes through these declarations; nowhere else is an offset written down.

#include <array>
#include <cstddef>
#include <string_view>

namespace mocheng::data {

enum class Table : int {
    StationInitials = 0,
    InitialLetters = 1,
    Stations = 2,
    TrainNumberRanges = 3,
    TrainNumbers = 4,
    TrainNumbersByDigits = 5,
    Trains = 6,
    TrainExtras = 7,
    TrainRoutes = 8,
    Stops = 9,
    StopTariffKm = 10,
    FareBands = 11,
    FareBandIndex = 12,
    StationFares = 13,
    FareAdjustments = 14,
    FeeExemptStations = 15,
    RunningDayRules = 16,
    TrainFareRules = 17,
    KeyedFares = 18,
};

inline constexpr int kTableCount = 19;
inline constexpr std::size_t kHeaderSize = 80;
inline constexpr std::size_t kDataVersionOffset = 76;

inline constexpr std::array<int, kTableCount> kRecordSize = {9,  8,  46, 20, 10, 10, 110, 45, 6, 34,
                                                             28, 65, 11, 54, 36, 13, 42,  34, 54};

inline constexpr std::array<std::string_view, kTableCount> kTableName = {
    "StationInitials",      "InitialLetters",  "Stations",       "TrainNumberRanges", "TrainNumbers",
    "TrainNumbersByDigits", "Trains",          "TrainExtras",    "TrainRoutes",       "Stops",
    "StopTariffKm",         "FareBands",       "FareBandIndex",  "StationFares",      "FareAdjustments",
    "FeeExemptStations",    "RunningDayRules", "TrainFareRules", "KeyedFares"};

constexpr int recordSize(Table t) { return kRecordSize[static_cast<int>(t)]; }

struct Field {
    std::size_t offset;
    std::size_t width;
};

// Sentinels of an absent link, by field width.
inline constexpr std::string_view kNone4 = "9999";
inline constexpr std::string_view kNone5 = "99999";
inline constexpr std::string_view kNone6 = "999999";
inline constexpr int kNoneNumber5 = 99999;
inline constexpr int kNoneNumber6 = 999999;

// Full-width blank (GB2312 A1A1) that may end a station name.
inline constexpr std::string_view kFullWidthBlank = "\xA1\xA1";

namespace StationInitialsLayout {
inline constexpr Field initials{0, 5};
inline constexpr Field stationIndex{5, 4};
} // namespace StationInitialsLayout

// Records 0..26 stand for 'A'..'Z' and '['.
namespace InitialLettersLayout {
inline constexpr Field firstInitial{0, 4};
inline constexpr Field lastInitial{4, 4};
inline constexpr int kLetterCount = 27;
} // namespace InitialLettersLayout

namespace StationsLayout {
inline constexpr Field firstStop{0, 6};
inline constexpr Field lastStop{6, 6};
inline constexpr Field stationFaresFirst{12, 6};
inline constexpr Field stationFaresLast{18, 6};
inline constexpr Field stationName{24, 10};
inline constexpr Field keyedFaresFirst{34, 6};
inline constexpr Field keyedFaresLast{40, 6};
} // namespace StationsLayout

// Records 0..9 stand for the digits 0..9.
namespace TrainNumberRangesLayout {
inline constexpr Field numbersFirst{0, 5};
inline constexpr Field numbersLast{5, 5};
inline constexpr Field digitsFirst{10, 5};
inline constexpr Field digitsLast{15, 5};
} // namespace TrainNumberRangesLayout

namespace TrainNumbersLayout {
inline constexpr Field trainNumber{0, 5};
inline constexpr Field trainIndex{5, 5};
} // namespace TrainNumbersLayout

namespace TrainNumbersByDigitsLayout {
inline constexpr Field prefix{0, 1};
inline constexpr Field digits{1, 4};
inline constexpr Field key{0, 5}; // prefix + digits, the sort key
inline constexpr Field trainIndex{5, 5};
} // namespace TrainNumbersByDigitsLayout

namespace TrainsLayout {
inline constexpr Field trainNumbers{0, 19};
inline constexpr Field classCode{19, 1};
inline constexpr Field classAvailability{20, 4};
inline constexpr Field originStation{24, 4};
inline constexpr Field terminalStation{28, 4};
inline constexpr Field tariffCode{32, 1};
inline constexpr Field adjustPercent1{33, 2};
inline constexpr Field adjustPercent2{35, 2};
inline constexpr Field extrasIndex{33, 4}; // when tariffCode is "-"
inline constexpr Field routeFirst{37, 6};
inline constexpr Field routeLast{43, 6};
inline constexpr Field originStop{49, 6};
inline constexpr Field terminalStop{55, 6};
inline constexpr Field airConditioned{61, 1};
inline constexpr Field cycleDays{62, 2};
inline constexpr Field dayPattern{64, 10};
inline constexpr Field validFrom{74, 8};
inline constexpr Field validTo{82, 8};
inline constexpr Field dayRuleFirst{90, 5};
inline constexpr Field dayRuleLast{95, 5};
inline constexpr Field fareRuleFirst{100, 5};
inline constexpr Field fareRuleLast{105, 5};
inline constexpr char kExtrasMarker = '-';
} // namespace TrainsLayout

// Category 0 is the main distance; categories 1..5 the distance categories of StopTariffKm.
namespace TrainExtrasLayout {
constexpr Field tariffCode(int category) { return {static_cast<std::size_t>(category), 1}; }
constexpr Field adjustPercent1(int category) { return {6 + 2 * static_cast<std::size_t>(category), 2}; }
constexpr Field adjustPercent2(int category) { return {18 + 2 * static_cast<std::size_t>(category), 2}; }
// Categories 1..5 only.
constexpr Field lineCode(int category) { return {30 + 3 * static_cast<std::size_t>(category - 1), 3}; }
} // namespace TrainExtrasLayout

namespace TrainRoutesLayout {
inline constexpr Field stopIndex{0, 6};
} // namespace TrainRoutesLayout

namespace StopsLayout {
inline constexpr Field stationIndex{0, 4};
inline constexpr Field trainIndex{4, 5};
inline constexpr Field stopSeq{9, 2};
inline constexpr Field km{11, 4};
inline constexpr Field arriveTime{15, 4};
inline constexpr Field departTime{19, 4};
inline constexpr Field dayOffset{23, 1};
inline constexpr Field stopTrainNumber{24, 5};
inline constexpr Field tariffKmIndex{29, 5};
} // namespace StopsLayout

namespace StopTariffKmLayout {
inline constexpr int kCategoryCount = 7;
constexpr Field tariffKm(int category) { return {4 * static_cast<std::size_t>(category), 4}; }
} // namespace StopTariffKmLayout

// The nine amounts of a band, in this order.
enum class BandAmount : int {
    HardSeat,
    SoftSeat,
    Express,
    HardSleeperUpper,
    HardSleeperMiddle,
    HardSleeperLower,
    SoftSleeperUpper,
    SoftSleeperLower,
    AirConditioning
};

namespace FareBandsLayout {
inline constexpr Field scaleCode{0, 3}; // not read by the program
inline constexpr Field fromKm{3, 4};
inline constexpr Field toKm{7, 4};
constexpr Field plainAmount(BandAmount a) { return {11 + 3 * static_cast<std::size_t>(a), 3}; }
constexpr Field airConAmount(BandAmount a) { return {38 + 3 * static_cast<std::size_t>(a), 3}; }
} // namespace FareBandsLayout

namespace FareBandIndexLayout {
inline constexpr Field scaleCode{0, 3};
inline constexpr Field firstBand{3, 4};
inline constexpr Field lastBand{7, 4};
} // namespace FareBandIndexLayout

// The nine amounts of StationFares and KeyedFares, in tenths of a yuan, in this order.
enum class TableFare : int {
    HardSeat,
    SoftSeat,
    HardSleeperUpper,
    HardSleeperMiddle,
    HardSleeperLower,
    SoftSleeperUpper,
    SoftSleeperLower,
    SecondClass,
    FirstClass
};

namespace StationFaresLayout {
inline constexpr Field arrivalStation{0, 4};
inline constexpr Field trainIndex{4, 5};
constexpr Field fare(TableFare f) { return {9 + 5 * static_cast<std::size_t>(f), 5}; }
} // namespace StationFaresLayout

namespace FareAdjustmentsLayout {
inline constexpr Field trainIndex{0, 5};
inline constexpr Field startDate{5, 8};
inline constexpr Field endDate{13, 8};
inline constexpr Field percentAll{21, 3};
inline constexpr Field percentHardSeat{24, 3};
inline constexpr Field percentSoftSeat{27, 3};
inline constexpr Field percentHardSleeper{30, 3};
inline constexpr Field percentSoftSleeper{33, 3};
} // namespace FareAdjustmentsLayout

namespace FeeExemptStationsLayout {
inline constexpr Field exemptKey{0, 13};
inline constexpr Field code{0, 3};
inline constexpr Field stationName{3, 10};
} // namespace FeeExemptStationsLayout

namespace RunningDayRulesLayout {
inline constexpr Field fromDate{0, 8};
inline constexpr Field toDate{8, 8};
inline constexpr Field ruleDayPattern{16, 10};
inline constexpr Field ruleCycleDays{26, 2};
inline constexpr Field kind{28, 1};
inline constexpr Field stationIndex{29, 4};
inline constexpr Field ruleArrive{33, 4};
inline constexpr Field ruleArriveHours{33, 2};
inline constexpr Field ruleArriveMinutes{35, 2};
inline constexpr Field ruleDepart{37, 4};
inline constexpr Field ruleDepartHours{37, 2};
inline constexpr Field ruleDepartMinutes{39, 2};
} // namespace RunningDayRulesLayout

namespace TrainFareRulesLayout {
inline constexpr Field startDate{0, 8};
inline constexpr Field endDate{8, 8};
inline constexpr Field classScope{16, 1};
inline constexpr Field dayMask{17, 10};
inline constexpr Field cycleDays{27, 2};
inline constexpr Field fareKey{29, 5};
} // namespace TrainFareRulesLayout

namespace KeyedFaresLayout {
inline constexpr Field arrivalStation{0, 4};
inline constexpr Field fareKey{4, 5};
constexpr Field fare(TableFare f) { return {9 + 5 * static_cast<std::size_t>(f), 5}; }
} // namespace KeyedFaresLayout

} // namespace mocheng::data
