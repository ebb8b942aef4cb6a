#include "cli/row_json.h"

#include "text/gb2312.h"

namespace mocheng::cli {

nlohmann::ordered_json rowToJson(const query::ResultRow& r) {
    nlohmann::ordered_json j;
    auto text = [&j](const char* name, const std::string& gbValue) { j[name] = text::toUtf8(gbValue); };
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
    j["tariffKmSum"] = r.tariffKmSum;
    j["tariffKm"] = r.tariffKm;
    j["highlight"] = r.highlight;
    j["hardSeatValue"] = r.hardSeatValue;
    j["softSeatValue"] = r.softSeatValue;
    j["runStatus"] = r.runStatus;
    text("remark", r.remark);
    text("validFrom", r.validFrom);
    text("validTo", r.validTo);
    text("dayRuleFirst", r.dayRuleFirst);
    text("dayRuleLast", r.dayRuleLast);
    text("fromDay", r.fromDay);
    text("toDay", r.toDay);
    return j;
}

} // namespace mocheng::cli
