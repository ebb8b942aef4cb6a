#pragma once
// The class name of a train and the express factor the fare engine multiplies the
// express supplement by.

#include "data/records.h"

#include <string_view>

namespace mocheng::query {

struct TrainClass {
    std::string_view name; // GB2312; views a static text or the train's own class code
    int expressFactor = 0; // 0, 1 or 2
};

// A class code outside the table keeps the code itself as its name and gets factor 0: no
// express supplement for a kind of train we do not know (rather than whatever the row
// before it had).
TrainClass classify(const data::TrainInfo& train);

} // namespace mocheng::query
