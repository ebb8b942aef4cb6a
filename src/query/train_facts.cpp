#include "query/train_facts.h"

namespace mocheng::query {

std::optional<TrainFacts> trainFactsOf(const data::TimetableDb& db, int trainIndex) {
    const std::string_view record = db.readRecord(data::Table::Trains, trainIndex);
    if (record.empty()) return std::nullopt;
    TrainFacts f;
    f.trainIndex = trainIndex;
    data::parseTrain(db, record, f.train);
    f.kind = classify(f.train);
    return f;
}

const TrainFacts* LastTrainFacts::of(const data::TimetableDb& db, int trainIndex) {
    if (!facts_ || facts_->trainIndex != trainIndex) facts_ = trainFactsOf(db, trainIndex);
    return facts_ ? &*facts_ : nullptr;
}

} // namespace mocheng::query
