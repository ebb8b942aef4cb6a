#pragma once
// Where the main window's pieces sit, in dialog units. The artwork
// tool reads the same table, so the page buttons' bitmaps match the banner beneath them.

#include "ui/dialog_units.h"
#include "ui/main_frame_ids.h"

#include <array>

namespace mocheng::ui::layout {

inline constexpr QRect kWindow = dluRect(0, 0, 684, 508);
inline constexpr QRect kTitleLine = dluRect(0, 2, 254, 18);
inline constexpr QRect kMinimise = dluRect(651, 2, 13, 13);
inline constexpr QRect kClose = dluRect(666, 2, 13, 13);
inline constexpr QRect kUnusedHidden = dluRect(633, 17, 26, 14);
inline constexpr QRect kTabStrip = dluRect(12, 67, 661, 420);
inline constexpr int kTabHeight = 20; // the pages start this far below the tab strip's top

// Static bitmaps: the banner at the top, then the left, right and bottom borders.
inline constexpr QPoint kBannerAt = dluRect(0, 0, 0, 0).topLeft();
inline constexpr QPoint kLeftBorderAt = dluRect(0, 75, 0, 0).topLeft();
inline constexpr QPoint kRightBorderAt = dluRect(671, 73, 0, 0).topLeft();
inline constexpr QPoint kBottomBorderAt = dluRect(0, 489, 0, 0).topLeft();

struct PageButtonPlace {
    int id;
    const char* page; // page of the web site; nullptr: back to the query page
    QRect rect;
    int normal, pressed, over; // bitmap numbers
};

inline constexpr std::array<PageButtonPlace, 6> kPageButtons = {{
    {ids::kQueryPageButton, nullptr, dluRect(168, 18, 62, 49), 190, 190, 192},
    {ids::kAirTicketsButton, "jpyd2.htm", dluRect(239, 18, 59, 49), 219, 219, 220},
    {ids::kHotelsButton, "jdyd2.htm", dluRect(314, 18, 61, 49), 213, 213, 214},
    {ids::kSightsButton, "lyjd2.htm", dluRect(387, 18, 63, 49), 222, 222, 223},
    {ids::kTicketsButton, "yp.htm", dluRect(460, 17, 61, 49), 217, 217, 218},
    {ids::kMobileButton, "wap.htm", dluRect(532, 18, 59, 49), 215, 215, 216},
}};

// Minimise and close: bitmaps normal, pressed, over.
inline constexpr std::array<int, 3> kMinimiseBitmaps = {174, 171, 172};
inline constexpr std::array<int, 3> kCloseBitmaps = {177, 175, 176};

} // namespace mocheng::ui::layout
