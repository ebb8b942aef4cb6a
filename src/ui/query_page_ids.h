#pragma once
// Control ids of the query page (dialog 102). They double as the widgets' objectNames.

namespace mocheng::ui::page {

inline constexpr int kResultList = 1007;
inline constexpr int kTravelDate = 1041;
inline constexpr int kDepartureBox = 1005;
inline constexpr int kArrivalBox = 1004;
inline constexpr int kStationQuery = 1000;  // 查询
inline constexpr int kReverseQuery = 1001;  // 反向
inline constexpr int kTransferQuery = 1026; // 中转
inline constexpr int kJourneys = 1042;      // 换乘方案 (F10): journeys with changes
inline constexpr int kTrainNumberEdit = 1019;
inline constexpr int kTrainNumberQuery = 1002;  // 查询
inline constexpr int kAllFares = 1016;          // 所有票价
inline constexpr int kTrainWithStations = 1003; // 结合站名, hidden
inline constexpr int kStationBox = 1029;
inline constexpr int kStationTimetable = 1030; // 查询
inline constexpr int kOriginOnly = 1010;
inline constexpr int kTerminalOnly = 1011;
inline constexpr int kExactNames = 1014;
inline constexpr int kRemoveDuplicates = 1027;
inline constexpr int kMultipleUnit = 1033;
inline constexpr int kHighSpeed = 1034;
inline constexpr int kOrdinary = 1012;
inline constexpr int kUp = 1018;
inline constexpr int kDown = 1025;
inline constexpr int kRunningOnly = 1013;
inline constexpr int kTemporary = 1035;        // hidden
inline constexpr int kRegular = 1037;          // hidden
inline constexpr int kRegularInWebArea = 1036; // in the lower web area, no function
inline constexpr int kResultCaption = 1039;
inline constexpr int kResultCount = 1038;
inline constexpr int kExport = 1023;
inline constexpr int kPrint = 1022;
inline constexpr int kAbout = 1017;
inline constexpr int kOnlineUpdate = 1020;
inline constexpr int kAutomaticCheck = 1021;  // "post", hidden
inline constexpr int kTimetableExport = 1032; // hidden and disabled
inline constexpr int kStationTimes = 1031;    // hidden and disabled, no function
inline constexpr int kSponsor = 1008;         // hidden
inline constexpr int kForum = 1009;           // hidden
inline constexpr int kWebArea = 1028;
inline constexpr int kWebStrip = 1006;
inline constexpr int kNewRelease = 1040; // bitmap 225, hidden until a newer release is found

// Timer 100: the page's 200 ms poll of the connectivity check.
inline constexpr int kAdTimerPeriodMs = 200;

} // namespace mocheng::ui::page
