#pragma once
// A two-train network for the diagrams, built from readable sources with the data tool:
// G11 丙城 07:00 - 甲城 07:50/08:00 - 中城 09:00/09:02 - 乙城 10:00 (0, 50, 150, 250 km);
// K21 甲城 22:00 - 中城 23:50/00:05 - 乙城 02:00 (0, 100, 220 km), over midnight.

#include "base/prompter.h"
#include "data/timetable_db.h"
#include "query/query_session.h"

#include <filesystem>
#include <memory>

namespace mocheng::diagram::testing {

class DiagramNetwork {
public:
    DiagramNetwork();
    ~DiagramNetwork();
    bool ok() const { return ok_; }
    std::filesystem::path dataFile() const { return dir_ / "kelu.dll"; }
    // A session on 2026-06-15 after a station-to-station query.
    query::QuerySession& query(const char* from, const char* to);
    // A session after 车次 查询, or 结合站名 with two stations.
    query::QuerySession& train(const char* number, const char* from = nullptr, const char* to = nullptr);

private:
    query::QuerySession& fresh();
    std::filesystem::path dir_;
    data::TimetableDb db_;
    base::RecordingPrompter prompter_;
    std::unique_ptr<query::QuerySession> session_;
    bool ok_ = false;
};

} // namespace mocheng::diagram::testing
