#include "cli/row_json.h"

namespace mocheng::cli {

void writeRowFields(JsonWriter& w, const query::ResultRow& r) {
    auto text = [&w](std::string_view name, std::string_view gbValue) { w.gbField(name, gbValue); };
    text("fullTrainNumber", r.fullTrainNumber);
    text("trainNumber", r.trainNumber);
    text("stopTrainNumber", r.stopTrainNumber);
    text("route", r.route);
    text("trainClass", r.trainClass);
    text("fromStation", r.fromStation);
    text("departTime", r.departTime);
    text("toStation", r.toStation);
    text("arriveTime", r.arriveTime);
    text("distance", r.distance);
    text("duration", r.duration);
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
    text("sortKey", r.sortKey);
    w.field("tariffKmSum", r.tariffKmSum);
    w.key("tariffKm");
    w.beginArray();
    for (int km : r.tariffKm) w.value(km);
    w.endArray();
    w.field("highlight", r.highlight);
    w.field("hardSeatValue", r.hardSeatValue);
    w.field("softSeatValue", r.softSeatValue);
    w.field("runStatus", r.runStatus);
    text("remark", r.remark);
    text("validFrom", r.validFrom);
    text("validTo", r.validTo);
    text("dayRuleFirst", r.dayRuleFirst);
    text("dayRuleLast", r.dayRuleLast);
    text("fromDay", r.fromDay);
    text("toDay", r.toDay);
}

} // namespace mocheng::cli
