#pragma once
// Control ids and bitmap numbers of the main window and its web page. The ids double as
// the widgets' objectNames, so tests and style sheets find the controls by them.

namespace mocheng::ui::ids {

// Main window (dialog 187).
inline constexpr int kTitleLine = 1034;
inline constexpr int kMinimise = 1035;
inline constexpr int kClose = 1036;
inline constexpr int kUnusedHidden = 1037;
inline constexpr int kQueryPageButton = 1043;
inline constexpr int kAirTicketsButton = 1042;
inline constexpr int kHotelsButton = 1041;
inline constexpr int kSightsButton = 1040;
inline constexpr int kTicketsButton = 1044;
inline constexpr int kMobileButton = 1039;
inline constexpr int kTabStrip = 1029;

// Web page (dialog 188).
inline constexpr int kBrowser = 1006;
inline constexpr int kHiddenBrowser = 1028;

} // namespace mocheng::ui::ids

namespace mocheng::ui::bitmaps {

inline constexpr int kBanner = 204;
inline constexpr int kLeftBorder = 203;
inline constexpr int kRightBorder = 205;
inline constexpr int kBottomBorder = 202;
inline constexpr int kQueryPageBackground = 181;
inline constexpr int kNewRelease = 225;
inline constexpr int kProgramIcon = 128;

} // namespace mocheng::ui::bitmaps
