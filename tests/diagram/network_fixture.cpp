/*
 * Builds a small timetable in a temporary directory and opens query sessions on it. The
 * constructor writes the CSV texts, has the data tool pack them into one file and loads that; ok()
 * tells whether both steps worked. query() and train() each replace the session through fresh(),
 * so a reference from an earlier call is no longer valid.
 */
#include "network_fixture.h"

#include "tools/data_tool.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace mocheng::diagram::testing {
namespace {

const std::pair<const char*, const char*> kSources[] = {
    {"network.csv", "key,value\ndataVersion,2026-06-01\n"},
    {"stations.csv", "name,initials,province\n甲城,JC,\n中城,ZC,\n乙城,YC,\n丙城,BC,\n"},
    {"trains.csv", "id,numbers,class,seats,aircon,tariff,percent1,percent2,cycle,pattern,validFrom,validTo\n"
                   "G11,G11,G,1011,1,1,,,,,2026-01-01,2027-12-31\n"
                   "K21,K21,2,1011,1,1,,,,,2026-01-01,2027-12-31\n"},
    {"stops.csv",
     "train,station,arrive,depart,day,km,number,tariffKm\n"
     "G11,丙城,,07:00,0,0,,\nG11,甲城,07:50,08:00,0,50,,\nG11,中城,09:00,09:02,0,150,,\nG11,乙城,10:00,,0,250,,\n"
     "K21,甲城,,22:00,0,0,,\nK21,中城,23:50,00:05,1,100,,\nK21,乙城,02:00,,1,220,,\n"},
};

} // namespace

// The directory is named by process id alone, so one process may hold only one such object at a
// time.
DiagramNetwork::DiagramNetwork()
    : dir_(std::filesystem::temp_directory_path() / ("mocheng-diagram-" + std::to_string(::getpid()))) {
    const std::filesystem::path sources = dir_ / "sources";
    std::filesystem::create_directories(sources);
    for (const auto& [name, text] : kSources) std::ofstream(sources / name, std::ios::binary) << text;
    std::ostringstream out, err;
    // loadFile runs only if the build returned 0, and its result is true in a boolean test when
    // loading failed.
    ok_ = tools::runDataTool({"build", sources.string(), (dir_ / "kelu.dll").string()}, out, err) == 0 &&
          !db_.loadFile(dir_ / "kelu.dll");
}

DiagramNetwork::~DiagramNetwork() {
    session_.reset();
    std::filesystem::remove_all(dir_);
}

query::QuerySession& DiagramNetwork::fresh() {
    // The date lies within both trains' validity, 2026-01-01 to 2027-12-31.
    session_ = std::make_unique<query::QuerySession>(db_, prompter_, std::chrono::year{2026} / 6 / 15);
    return *session_;
}

query::QuerySession& DiagramNetwork::query(const char* from, const char* to) {
    query::QuerySession& s = fresh();
    s.setInput(query::Input::Departure, from);
    s.setInput(query::Input::Arrival, to);
    s.runStationQuery();
    return s;
}

query::QuerySession& DiagramNetwork::train(const char* number, const char* from, const char* to) {
    query::QuerySession& s = fresh();
    s.setInput(query::Input::TrainNumber, number);
    // to is used only when from is given.
    if (!from) {
        s.runTrainNumberQuery();
        return s;
    }
    s.setInput(query::Input::Departure, from);
    s.setInput(query::Input::Arrival, to);
    s.runTrainWithStations();
    return s;
}

} // namespace mocheng::diagram::testing
