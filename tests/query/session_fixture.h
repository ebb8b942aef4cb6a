#pragma once
// A query session over a network built in the test.

#include "network_builder.h"
#include "query/query_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mocheng::query::testing {

using namespace std::chrono_literals;

// Monday 15 June 2026.
inline constexpr std::chrono::year_month_day kTravelDate{std::chrono::year{2026} / 6 / 15};

class SessionTest : public ::testing::Test {
protected:
    void load(const NetworkBuilder& network, std::chrono::year_month_day date = kTravelDate) {
        network.load(db);
        session = std::make_unique<QuerySession>(db, prompter, date);
    }
    QuerySession& s() { return *session; }

    Outcome query(std::string_view fromUtf8, std::string_view toUtf8) {
        s().setInputText(query::Input::Departure, g(fromUtf8));
        s().setInputText(query::Input::Arrival, g(toUtf8));
        return s().runStationQuery();
    }

    // One column of the list as shown, in UTF-8.
    std::vector<std::string> column(int c) const {
        std::vector<std::string> out;
        for (int i = 0; i < session->table().rowCount(); ++i) out.push_back(u(session->table().text(i, c)));
        return out;
    }
    // "train from-to" of each listed item, trimmed of the leading blank.
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        const ResultTable& t = session->table();
        for (int i = 0; i < t.rowCount(); ++i)
            out.push_back(u(t.text(i, 0)).substr(1) + " " + u(t.text(i, 3)) + "-" + u(t.text(i, 5)));
        return out;
    }
    // The row behind list item i.
    const ResultRow& rowOf(int item) const { return session->rows().row(session->table().rowIndexOf(item)); }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : prompter.messages) out.push_back(u(m.text));
        return out;
    }

    data::TimetableDb db;
    base::RecordingPrompter prompter;
    std::unique_ptr<QuerySession> session;
};

} // namespace mocheng::query::testing
