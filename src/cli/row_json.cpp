#include "cli/row_json.h"

#include "query/row_text.h"

#include <string>

namespace mocheng::cli {

void writeRowFields(JsonWriter& w, const query::ResultRow& r) {
    using F = query::RowField;
    std::string scratch;
    auto text = [&w](std::string_view name, std::string_view gbValue) { w.gbField(name, gbValue); };
    // The fields the row holds as views are written as they are; the others through rowText.
    auto made = [&](std::string_view name, F f) { w.gbField(name, query::rowText(r, f, scratch)); };
    text("fullTrainNumber", r.fullTrainNumber);
    made("trainNumber", F::TrainNumber);
    text("stopTrainNumber", r.stopTrainNumber);
    made("route", F::Route);
    made("trainClass", F::TrainClass);
    text("fromStation", r.fromStation);
    made("departTime", F::DepartTime);
    text("toStation", r.toStation);
    made("arriveTime", F::ArriveTime);
    text("distance", r.distance);
    made("duration", F::Duration);
    text("fareHardSeat", r.fareHardSeat);
    text("fareSoftSeat", r.fareSoftSeat);
    text("fareFirstClass", r.fareFirstClass);
    text("fareSecondClass", r.fareSecondClass);
    text("fareHardSleeper", r.fareHardSleeper);
    text("fareHardSleeperUpper", r.fareHardSleeperUpper);
    text("fareHardSleeperMiddle", r.fareHardSleeperMiddle);
    text("fareHardSleeperLower", r.fareHardSleeperLower);
    text("fareSoftSleeper", r.fareSoftSleeper);
    text("fareSoftSleeperUpper", r.fareSoftSleeperUpper);
    text("fareSoftSleeperLower", r.fareSoftSleeperLower);
    text("originStation", r.originStation);
    text("terminalStation", r.terminalStation);
    text("trainIndex", r.trainIndex);
    made("sortKey", F::SortKey);
    w.field("tariffKmSum", r.tariffKmSum);
    w.key("tariffKm");
    w.beginArray();
    for (int km : r.tariffKm) w.value(km);
    w.endArray();
    w.field("highlight", r.highlight);
    w.field("hardSeatValue", r.hardSeatValue);
    w.field("softSeatValue", r.softSeatValue);
    w.field("runStatus", r.runStatus);
    made("remark", F::Remark);
    text("validFrom", r.validFrom);
    text("validTo", r.validTo);
    text("dayRuleFirst", r.dayRuleFirst);
    text("dayRuleLast", r.dayRuleLast);
    text("fromDay", r.fromDay);
    text("toDay", r.toDay);
}

} // namespace mocheng::cli
