#pragma once
// The non-visual half of the query page: the inputs, the stop ranges, the query mode,
// the travel date, the filter settings, the result rows and the result list model, all
// private. The steps of a search take the stops and the train of a row as arguments.
// Each user action is one member function; the GUI and the CLI call the same ones and
// then show `table()`.
//
// All texts are GB2312. The inputs hold what the page's controls hold: the GUI writes
// the typed texts (trimmed, as its edit handlers do) before an action; the searches
// normalise them as they go, so they are not written back to the controls.

#include "base/prompter.h"
#include "data/records.h"
#include "data/timetable_db.h"
#include "fare/fare_engine.h"
#include "query/display_columns.h"
#include "query/filter_settings.h"
#include "query/query_mode.h"
#include "query/result_set.h"
#include "query/result_table.h"
#include "query/row_groups.h"
#include "query/stop_walks.h"
#include "query/train_facts.h"
#include "query/transfer_handover.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mocheng::query {

// How a user action ended.
enum class Outcome {
    Ran,     // the search ran (the list may be empty)
    Refused, // nothing found or searched; a message said why (an arrival text ending
             // in "　" that is no station is refused silently)
    Ignored, // too little input to search (a station text of one Chinese character)
};

enum class Input {
    Departure,
    Arrival,
    TrainNumber,
    Station
};

// Colours of the list refresh, 0x00BBGGRR.
inline constexpr Colour kBlue = rgb(0, 0, 255);
inline constexpr Colour kRed = rgb(255, 0, 0);
inline constexpr Colour kBlack = rgb(0, 0, 0);
inline constexpr Colour kWhite = rgb(255, 255, 255);
inline constexpr Colour kLightGrey = rgb(211, 211, 211);

struct RowColours {
    Colour text;
    Colour back;
};
// The colour table of the refresh: blue for highlighted rows, red for trains that start
// at the departure station, black otherwise; grey behind rows that do not run.
RowColours rowColours(const ResultRow& row);

struct AllFaresResult;
struct AllFaresListing;

class QuerySession {
public:
    QuerySession(const data::TimetableDb& db, base::Prompter& prompter, std::chrono::year_month_day travelDate);
    // The list reads the session's own rows.
    QuerySession(const QuerySession&) = delete;
    QuerySession& operator=(const QuerySession&) = delete;

    // ---- User actions -------------------------------------------------------------
    // Sets an input from UTF-8, trimmed of blanks. A text with no GB2312 form is refused
    // with a message and changes nothing.
    bool setInput(Input which, std::string_view utf8);

    Outcome runStationQuery();      // 查询
    Outcome runReverseQuery();      // 反向: the two stations swap places first
    Outcome runTrainWithStations(); // 结合站名: one train number between the stations

    // A filter checkbox clicked: the list is rebuilt from the same rows.
    void setFilter(Filter which, bool checked);
    bool filter(Filter which) const { return filters[which]; }

    // The date picker changed: re-runs the last query of mode 0 (查询), 1 or 3 (车次
    // 查询) or 7 (车站 查询) when its input is there; other modes keep their rows.
    void changeTravelDate(std::chrono::year_month_day date);

    // A click on list item `item`: after a station-to-station query its train number
    // goes to the train number input.
    void clickRow(int item);

    // 车站 查询 (1030): every train leaving or ending at stationText, by time there.
    Outcome runStationTimetable();
    // 车次 查询 (1002): one row per train bearing trainNumberText, between the first and
    // the last stop it serves on the travel date, then the list refresh.
    Outcome runTrainNumberQuery();
    // 中转 (1026), first half: resolves both stations and puts the candidate transfer
    // stations into transferOffer(). The dialog (or the CLI's --via) then passes its
    // choice to chooseTransferStation, empty when cancelled, and runTransferLegs lists
    // both legs.
    Outcome runTransferQuery();
    Outcome runTransferLegs();

    // ---- Engine (used by the searches built on this one) ----------------------------
    // Station lookups by name: set the stop range and normalise the text; "无此发站！" /
    // "无此到站！" when not found (silent for an arrival text ending in "　").
    bool findDepartureStation();
    bool findArrivalStation();

    Outcome searchStationToStation();
    void walkPairs();
    void walkDepartures();
    // Arrivals at the arrival station of trains that started elsewhere; with
    // `endingHereOnly`, only of the trains that end there (the station timetable).
    void walkArrivals(bool endingHereOnly = false);

    // Builds the next row from two parsed stops of `train`, passes it through the filter
    // and lists it. A stop whose record is missing (a damaged link) takes no row; returns
    // whether a row was built.
    bool buildRow(const data::StopInfo& departure, const data::StopInfo& arrival, const TrainFacts& train);
    // The row of a stop pair (a walk's, or a journey leg's): parses both stops and builds
    // the row of the departure's train.
    bool buildRowOf(const StopPair& pair);

    // The result filter (1 show, 0 hide); may change the stored row (running days).
    bool filterRow(ResultRow& row);
    // The filter of a row built while listing is deferred: only its steps that write rows,
    // since the refresh that follows judges every row (see result_filter.cpp).
    void prepareRow(ResultRow& row);
    // Rebuilds the list from rows 0..lastRowIndex through the filter and colours it.
    void refreshList();

    Outcome searchStationTimetable();
    // The train-number search alone, without the refresh that follows it.
    Outcome searchTrainNumber();
    // Train number index searches between numberRangeFirst and numberRangeLast (a range
    // of TrainNumbers, or of TrainNumbersByDigits when `digitsIndex`); on success the
    // range is narrowed to the records carrying the number. lookupTrainDigits matches the
    // digit part only and leaves trainNumberText as its four-character key.
    bool lookupTrainNumber(bool digitsIndex);
    bool lookupTrainDigits();
    // Fills transferHandover's candidates from the two resolved stop ranges.
    void findTransferStations();

    // A station's stop range cut to the Stops table.
    StopRange clampedStops(int first, int last) const;

    // ---- Inputs ------------------------------------------------------------------------
    // An input as the searches last left it (GB2312).
    const std::string& input(Input which) const;
    // Sets an input to GB2312 text as given: the page's edit handlers, which trim it
    // themselves, and the steps that fill a field for the next search.
    void setInputText(Input which, std::string gb);
    // Sets the travel date without re-running anything (the date of a journey's leg).
    void setTravelDate(std::chrono::year_month_day date) { travelDate = date; }
    // Sets the mode the date picker re-runs, as if a query of that mode had run.
    void setMode(QueryMode mode) { queryMode = mode; }
    // Sets a filter before the first search, without rebuilding the list.
    void presetFilter(Filter which, bool checked) { filters[which] = checked; }

    // ---- Outputs -----------------------------------------------------------------------
    // The timetable the searches read.
    const data::TimetableDb& database() const { return db; }
    // Shows a message through the page's prompter.
    void inform(std::string_view message) const { prompter.inform(message); }
    // The mode of the last query, which decides what the date picker and a click re-run.
    QueryMode mode() const { return queryMode; }
    // The travel date the rows were built for.
    std::chrono::year_month_day date() const { return travelDate; }
    // The list shown: the listed rows in their order.
    const ResultTable& table() const { return resultTable; }
    // The list model the page's view draws (its sort and selection write into it).
    ResultTable& tableForView() { return resultTable; }
    // Empties the list without touching the rows (a file found damaged shows nothing).
    void clearList() { resultTable.deleteAllRows(); }
    // Every row the last search built, listed or not.
    const ResultSet& rows() const { return resultSet; }
    // The count shown beside the list: "%d" of the listed rows, empty before a search.
    const std::string& resultCount() const { return resultCountText; }
    // The stop ranges of the resolved departure and arrival stations.
    StopRange departureStops() const { return {depFirstStop, depLastStop}; }
    StopRange arrivalStops() const { return {arrFirstStop, arrLastStop}; }
    // Every filter checkbox at once.
    const FilterSettings& filterSettings() const { return filters; }
    // The rows to change in place: tests that damage a built row.
    ResultSet& rowsForTesting() { return resultSet; }

    // ---- Transfer dialog ------------------------------------------------------------------
    // What runTransferQuery offers: the two stations and the candidate transfer stations.
    const TransferHandover& transferOffer() const { return transferHandover; }
    // The station chosen from the offer, empty when the dialog was cancelled; runTransferLegs
    // then lists both legs.
    void chooseTransferStation(std::string station) { transferHandover.transferStation = std::move(station); }

private:
    // The all-fares searches are steps of this page kept in their own file.
    friend struct AllFaresListing;
    friend AllFaresResult showAllFares(QuerySession& session);

    // State of the query page.
    const data::TimetableDb& db;
    base::Prompter& prompter;

    std::string departureText;
    std::string arrivalText;
    std::string trainNumberText;
    std::string stationText;

    int depFirstStop = 0, depLastStop = -1;
    int arrFirstStop = 0, arrLastStop = -1;

    QueryMode queryMode = QueryMode::StationToStation;
    std::chrono::year_month_day travelDate;
    int lastListIndex = -1;
    FilterSettings filters;

    ResultSet resultSet;
    ResultTable resultTable;
    fare::FarePricer farePricer; // prices the rows as they are first read
    std::string resultCountText; // static 1038: "%d" of the listed rows, empty at start

    int numberRangeFirst = 0, numberRangeLast = -1; // train number index range
    TransferHandover transferHandover;              // offered to and answered by the transfer dialog

    bool findStation(std::string& text, int& first, int& last, std::string_view message, bool silent);
    void writeResultCount();
    // The row of `train` from its first to its last stop served on `travel` (yyyymmdd).
    void buildServedRow(const data::TrainInfo& train, std::string_view travel, LastTrainFacts& trains);
    // The row of a stop pair, or of two parsed stops, of the departure's train, whose
    // facts `trains` keeps for the search's next rows.
    bool buildRowOf(const StopPair& pair, LastTrainFacts& trains);
    bool buildRowOfStops(const data::StopInfo& departure, const data::StopInfo& arrival, LastTrainFacts& trains);
    // The same with the departure's train index already read as a number.
    bool buildRowOfTrain(const data::StopInfo& departure, const data::StopInfo& arrival, int trainIndex,
                         LastTrainFacts& trains);
    void listRow(ResultRow& row, int rowIndex);
    // The filter, giving the row's trainNumberKey in `numberKey` when the duplicate test
    // worked it out, for the item the row is listed as.
    bool filterRow(ResultRow& row, std::optional<std::uint64_t>* numberKey);
    // The filter's steps that write rows: the timetable change (false: it drops the row),
    // holding the listed row it remarks when `holdListed`, or the dated rules.
    bool runningDaySteps(ResultRow& row, bool holdListed);
    // The stamp of the rows, travel date and mode the dated rules are applied for now: a
    // row that holds it has them applied, with nothing written to it since, and applying
    // them again would write what it holds (no rule's test reads what a rule writes).
    std::uint32_t dayRulesStamp();
    std::uint32_t dayRulesStamp_ = 0;
    std::uint64_t stampedGeneration_ = ~std::uint64_t{0};
    std::chrono::year_month_day stampedDate_{};
    QueryMode stampedMode_ = QueryMode::StationToStation;
    // Whether an item of the list shows the row's 车次 and route (the duplicate test).
    bool listsDuplicateOf(const ResultRow& row, std::uint64_t numberKey) const;
    // The list's texts: the rows of resultSet as their columns show them.
    struct ListedTexts final : RowTexts {
        const ResultSet* set = nullptr;
        std::string_view cellText(int rowIndex, int column, std::string& scratch) const override;
        std::uint64_t pairKeyOf(int rowIndex) const override;
        void cellKeys(std::span<const int> rows, int column, std::span<SortKey> keys,
                      std::span<std::uint8_t> made) const override;
    };
    ListedTexts listedTexts_;
    // Before the timetable change writes into row `rowIndex`: its item, when listed, keeps
    // the remark it shows, so that the list goes on showing what it listed until the next
    // refresh.
    void holdListedRow(int rowIndex);
    // Set while a search whose list a refresh rebuilds at once runs: rows are built and
    // filtered but not listed.
    bool listingDeferred_ = false;

    PairWalkScratch pairScratch_; // walkPairs' index, kept between queries
    data::StationNames stationNames_; // the rows' station names, kept between queries
    KeptTrainFacts trainFacts_;       // the rows' train facts, kept between queries
    std::optional<TravelDay> travelDay_; // the running days' part of travelDate, made when it changes
    // The two stops of the pair buildRowOf turns into a row: parseStop writes every field,
    // so they are parsed over the last pair's rather than cleared for each row.
    data::StopInfo departureStop_, arrivalStop_;

    // Indexes over rows 0..count-1 of one generation of the set, grown when a step asks:
    // the rows next to a twin by their Trains record, for the version pairing (which looks
    // at rows of the judged row's record and segment, and no row without a twin beside it
    // changes its verdict), and every row by trainNumberKey, for the timetable change. The fields they are keyed by are written once, when a row is built (the
    // all-fares numbering, in a mode that asks neither), so a refresh keeps them.
    void syncIndexes();
    std::span<const int> pairedRows(const ResultRow& row);
    std::span<const int> sameNumberRows(const ResultRow& row);
    RowGroups twinRows_;
    RowGroups numberRows_;
    int twinsCovered_ = 0, lastTwinRow_ = -1;
    int numbersCovered_ = 0;
    std::uint64_t indexedGeneration_ = ~std::uint64_t{0};
};

inline const std::string& QuerySession::input(Input which) const {
    switch (which) {
    case Input::Departure: return departureText;
    case Input::Arrival: return arrivalText;
    case Input::TrainNumber: return trainNumberText;
    case Input::Station: break;
    }
    return stationText;
}

inline void QuerySession::setInputText(Input which, std::string gb) {
    switch (which) {
    case Input::Departure: departureText = std::move(gb); break;
    case Input::Arrival: arrivalText = std::move(gb); break;
    case Input::TrainNumber: trainNumberText = std::move(gb); break;
    case Input::Station: stationText = std::move(gb); break;
    }
}

} // namespace mocheng::query
