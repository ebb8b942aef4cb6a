#pragma once
// The fare engine's part of a result row: the journey's ends (views into the data file)
// and distance, its kilometres per distance category and its fare set. The set is priced
// when a reader first asks for it (fares()), by the engine that built the row; the eleven
// fare texts are made from it when asked (fareText, fare_text.h). The query layer's result
// row extends it, so the engine knows nothing of the rest.

#include "fare/fare_set.h"

#include <array>
#include <chrono>
#include <string_view>

namespace mocheng::fare {

// What the engine reads of a journey's two stops (views into the data file).
struct FareJourney {
    std::string_view fromStation;  // Stations index texts of the two stops
    std::string_view toStation;
    std::string_view trainIndex;   // of the departure stop
    std::string_view departureDay; // the departure stop's day offset
    int distanceKm = 0;
    std::array<int, 7> tariffKm{}; // per category, the arrival's less the departure's
};

// Everything a row's pricing needs besides the engine and its data file.
struct FareRequest {
    FareJourney journey;
    int trainRecord = -1; // Trains index of the row's train
    double expressFactor = 0;
    std::chrono::year_month_day travelDate{};
};

// What prices the rows it built: the engine of a query page and its data file. Called
// through the row, so that code reading rows needs no link to the engine.
class RowPricer {
public:
    virtual FareSet price(const FareRequest& request) = 0;

protected:
    ~RowPricer() = default;
};

// A row's fare set, priced on its first read and kept. A copy (and so a move) carries the
// set: copying prices the source first, so that no copy ever reaches an engine that may be
// gone. A row never bound to an engine has the set last given, empty at first.
class LazyFares {
public:
    LazyFares() = default;
    LazyFares(const LazyFares& other) : set_(other.get()) {}
    LazyFares& operator=(const LazyFares& other) {
        set_ = other.get();
        pricer_ = nullptr;
        return *this;
    }

    const FareSet& get() const {
        if (pricer_) {
            set_ = pricer_->price(request_);
            pricer_ = nullptr;
        }
        return set_;
    }
    bool priced() const { return pricer_ == nullptr; }

    // Priced by `pricer` on the first read; the set replaces the whole of an older one.
    void priceLater(RowPricer& pricer, const FareRequest& request) {
        pricer_ = &pricer;
        request_ = request;
    }
    void set(const FareSet& set) {
        set_ = set;
        pricer_ = nullptr;
    }

private:
    mutable FareSet set_;
    mutable RowPricer* pricer_ = nullptr; // set while unpriced
    FareRequest request_;
};

struct FareRow {
    std::string_view fromStation; // 发站
    std::string_view toStation;   // 到站, without a trailing "　"
    int distance = 0;             // 里程, km
    int tariffKmSum = 0;
    std::array<int, 7> tariffKm{}; // of the two stops
    // The fares in tenths; also the levies' reference values (hardSeatValue,
    // softSeatValue) and the kilometres per category as priced.
    const FareSet& fares() const { return fares_.get(); }
    bool faresPriced() const { return fares_.priced(); }
    void setFares(const FareSet& set) { fares_.set(set); }
    void priceLater(RowPricer& pricer, const FareRequest& request) { fares_.priceLater(pricer, request); }

private:
    LazyFares fares_;
};

} // namespace mocheng::fare
