/*
 * Writes one result row as a fixed run of key and value pairs, in the order of the calls, into an
 * object the caller opens and closes. Texts reach the writer as GB bytes, either straight from the
 * row's members or made by rowText and fareText, and are converted there. No field is skipped: an
 * empty text still gets its key, with "" as its value, so each row carries the same keys.
 */
#include "cli/row_json.h"

#include "fare/fare_text.h"
#include "query/row_text.h"

#include <string>

namespace mocheng::cli {

void writeRowFields(JsonWriter& w, const query::ResultRow& r) {
    using F = query::RowField;
    const fare::FareSet& fares = r.fares();
    // One buffer serves both made and priced. This holds because gbField copies the text into the
    // writer's output before it returns, so the next call may overwrite it.
    std::string scratch;
    auto text = [&w](const JsonKey& name, std::string_view gbValue) { w.gbField(name, gbValue); };
    // The fields the row holds as views are written as they are; the others through rowText,
    // the fares through fareText from the row's set, which also gives the kilometres per
    // category as priced.
    auto made = [&](const JsonKey& name, F f) { w.gbField(name, query::rowText(r, f, scratch)); };
    text("fullTrainNumber"_key, r.fullTrainNumber);
    made("trainNumber"_key, F::TrainNumber);
    text("stopTrainNumber"_key, r.stopTrainNumber);
    made("route"_key, F::Route);
    made("trainClass"_key, F::TrainClass);
    text("fromStation"_key, r.fromStation);
    made("departTime"_key, F::DepartTime);
    text("toStation"_key, r.toStation);
    made("arriveTime"_key, F::ArriveTime);
    made("distance"_key, F::Distance);
    made("duration"_key, F::Duration);
    using fare::FareField;
    auto priced = [&](const JsonKey& name, FareField f) { w.gbField(name, fare::fareText(fares, f, scratch)); };
    priced("fareHardSeat"_key, FareField::HardSeat);
    priced("fareSoftSeat"_key, FareField::SoftSeat);
    priced("fareFirstClass"_key, FareField::FirstClass);
    priced("fareSecondClass"_key, FareField::SecondClass);
    priced("fareHardSleeper"_key, FareField::HardSleeper);
    priced("fareHardSleeperUpper"_key, FareField::HardSleeperUpper);
    priced("fareHardSleeperMiddle"_key, FareField::HardSleeperMiddle);
    priced("fareHardSleeperLower"_key, FareField::HardSleeperLower);
    priced("fareSoftSleeper"_key, FareField::SoftSleeper);
    priced("fareSoftSleeperUpper"_key, FareField::SoftSleeperUpper);
    priced("fareSoftSleeperLower"_key, FareField::SoftSleeperLower);
    text("originStation"_key, r.originStation);
    text("terminalStation"_key, r.terminalStation);
    text("trainIndex"_key, r.trainIndex);
    made("sortKey"_key, F::SortKey);
    // The member's type picks the value overload, so changing that type changes the JSON: an int
    // 12 prints as 12, a double 12 as 12.0.
    w.field("tariffKmSum"_key, r.tariffKmSum);
    // The key must come right before beginArray, which then writes its bracket without a comma or
    // line break. With no items the array closes as [].
    w.key("tariffKm"_key);
    w.beginArray();
    for (int km : fares.tariffKm) w.value(km);
    w.endArray();
    w.field("highlight"_key, r.highlight);
    w.field("hardSeatValue"_key, fare::yuanOf(fares.hardSeatValue));
    w.field("softSeatValue"_key, fare::yuanOf(fares.softSeatValue));
    w.field("runStatus"_key, r.runStatus);
    made("remark"_key, F::Remark);
    text("validFrom"_key, r.validFrom);
    text("validTo"_key, r.validTo);
    text("dayRuleFirst"_key, r.dayRuleFirst);
    text("dayRuleLast"_key, r.dayRuleLast);
    // Passed as text, so it is quoted even when it holds only digits.
    text("fromDay"_key, r.fromDay);
    text("toDay"_key, r.toDay);
}

} // namespace mocheng::cli
