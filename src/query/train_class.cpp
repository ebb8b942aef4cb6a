/*
 * Looks up a train's class name and express factor by its class code; for codes 1 to 4 and A the
 * name also depends on the air-conditioning mark, which leaves the factor unchanged.
 */
#include "query/train_class.h"

#include "query/query_texts.h"

namespace mocheng::query {

TrainClass classify(const data::TrainInfo& train) {
    const QueryTexts& t = queryTexts();
    const auto& prefixed = train.airConditioned() == "1" ? t.airConClasses : t.plainClasses;
    const std::string_view code = train.classCode();
    if (code == "1") return {prefixed[0], 2};
    if (code == "2") return {prefixed[1], 2};
    if (code == "3") return {prefixed[2], 1};
    if (code == "4") return {prefixed[3], 0};
    if (code == "A") return {prefixed[4], 2};
    if (code == "5") return {t.suburban, 2};
    if (code == "8") return {t.intercity, 2};
    if (code == "D") return {t.multipleUnit, 2};
    if (code == "G" || code == "H") return {t.highSpeed, 2};
    // This name views the train's own text and must not outlive it.
    return {code, 0};
}

} // namespace mocheng::query
