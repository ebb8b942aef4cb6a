#include "query/train_facts.h"

#include "data/record.h"

namespace mocheng::query {
namespace {

// Everything but the parsed record, from the parsed record.
void readFacts(const data::TimetableDb& db, TrainFacts& f, data::StationNames* names) {
    f.kind = classify(f.train);
    f.days = trainDaysOf(f.train);
    f.originName = names ? names->of(db, f.train.originStation()) : data::stationNameOf(db, f.train.originStation());
    f.terminalName =
        names ? names->of(db, f.train.terminalStation()) : data::stationNameOf(db, f.train.terminalStation());
    f.trainNumbers = data::trimRight(f.train.trainNumbers());
}

// The facts of train `trainIndex` written over `f`; false when there is no such train.
bool readTrain(const data::TimetableDb& db, int trainIndex, TrainFacts& f, data::StationNames* names = nullptr) {
    const std::string_view record = db.readRecord(data::Table::Trains, trainIndex);
    if (record.empty()) return false;
    f.trainIndex = trainIndex;
    data::parseTrain(db, record, f.train);
    readFacts(db, f, names);
    return true;
}

} // namespace

TrainFacts trainFactsOf(const data::TimetableDb& db, const data::TrainInfo& train) {
    TrainFacts f;
    f.train = train;
    readFacts(db, f, nullptr);
    return f;
}

std::optional<TrainFacts> trainFactsOf(const data::TimetableDb& db, int trainIndex) {
    std::optional<TrainFacts> f(std::in_place);
    if (!readTrain(db, trainIndex, *f)) f.reset();
    return f;
}

const TrainFacts* LastTrainFacts::of(const data::TimetableDb& db, int trainIndex) {
    if (facts_ && facts_->trainIndex == trainIndex) return &*facts_;
    // Read in place: a search that meets a new train at every row copies nothing.
    if (!facts_) facts_.emplace();
    if (!readTrain(db, trainIndex, *facts_, names_)) facts_.reset();
    return facts_ ? &*facts_ : nullptr;
}

} // namespace mocheng::query
