#include "query/train_facts.h"

#include "base/text_rules.h"
#include "data/record.h"
#include "data/records.h"

#include <algorithm>

namespace mocheng::query {
namespace {

} // namespace

EndStop endStopOf(const data::TimetableDb& db, std::string_view stopField) {
    // Up to nine digits are read in one pass, first as the whole field (nearly every one),
    // then between blanks; longer runs may still name a record.
    int index = base::digitsNumber(stopField);
    if (index < 0) {
        const std::string_view digits = data::trimRight(data::trimLeft(stopField));
        index = base::digitsNumber(digits);
        if (index < 0) {
            if (digits.size() <= 9 || !data::isAllDigits(digits)) return {};
            index = data::toNumber(digits);
        }
    }
    if (index == data::kNoneNumber6 || index >= db.recordCount(data::Table::Stops)) return {};
    const std::string_view record = db.readRecord(data::Table::Stops, index);
    if (record.empty()) return {};
    return {index, record};
}

namespace {

// Everything but the parsed record, from the parsed record.
void readFacts(const data::TimetableDb& db, TrainFacts& f, data::StationNames* names) {
    f.kind = classify(f.train);
    f.days = trainDaysOf(f.train);
    f.originName = names ? names->of(db, f.train.originStation()) : data::stationNameOf(db, f.train.originStation());
    f.terminalName =
        names ? names->of(db, f.train.terminalStation()) : data::stationNameOf(db, f.train.terminalStation());
    f.trainNumbers = data::trimRight(f.train.trainNumbers());
    f.originStop = endStopOf(db, f.train.originStop());
    f.terminalStop = endStopOf(db, f.train.terminalStop());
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

const TrainFacts* KeptTrainFacts::read(const data::TimetableDb& db, int trainIndex, data::StationNames* names) {
    if (db.imageId() != image_ || !place_) {
        image_ = db.imageId();
        count_ = std::max(db.recordCount(data::Table::Trains), 0);
        const auto room = static_cast<std::size_t>(count_);
        facts_.clear();
        facts_.reserve(room);
        place_ = std::make_unique_for_overwrite<std::int32_t[]>(room);
        read_.assign((room + 63) / 64, 0);
    }
    if (trainIndex < 0 || trainIndex >= count_) return nullptr;
    const auto i = static_cast<std::size_t>(trainIndex);
    std::uint64_t& word = read_[i / 64];
    const std::uint64_t bit = std::uint64_t(1) << (i % 64);
    if (word & bit) return &facts_[static_cast<std::size_t>(place_[i])];
    // A record that cannot be read is asked about again next time (its place is given back).
    TrainFacts& f = facts_.emplace_back();
    if (!readTrain(db, trainIndex, f, names)) {
        facts_.pop_back();
        return nullptr;
    }
    word |= bit;
    place_[i] = static_cast<std::int32_t>(facts_.size() - 1);
    return &f;
}

const TrainFacts* LastTrainFacts::readLast(const data::TimetableDb& db, int trainIndex) {
    if (facts_ && facts_->trainIndex == trainIndex) return &*facts_;
    // Read in place: a search that meets a new train at every row copies nothing.
    if (!facts_) facts_.emplace();
    if (!readTrain(db, trainIndex, *facts_, names_)) facts_.reset();
    return facts_ ? &*facts_ : nullptr;
}

} // namespace mocheng::query
