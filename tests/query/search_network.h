#pragma once
// The tables NetworkBuilder leaves out, for the searches that need them: the train number
// indexes and ranges, and the station initials with their letter groups. Built from the
// image's own Trains and Stations, so the two always agree. Also record-level access to
// an image, for damaging one table in a test.

#include "data/record_layout.h"
#include "network_builder.h"
#include "session_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace mocheng::query::testing {

std::vector<std::string> tableRecords(const std::string& image, data::Table t);
std::string withTable(const std::string& image, data::Table t, const std::vector<std::string>& records);

// `initials` maps UTF-8 station names to their pinyin initials; other stations get "X".
std::string withSearchIndexes(const std::string& image, const std::map<std::string, std::string>& initials = {});

class SearchTest : public SessionTest {
protected:
    void loadImage(const std::string& image, std::chrono::year_month_day date = kTravelDate) {
        const data::LoadError e = db.loadBytes(image);
        ASSERT_FALSE(e) << e.message;
        session = std::make_unique<QuerySession>(db, prompter, date);
    }
    void loadNetwork(const NetworkBuilder& network, const std::map<std::string, std::string>& initials = {},
                     std::chrono::year_month_day date = kTravelDate) {
        loadImage(withSearchIndexes(network.image(), initials), date);
    }
};

} // namespace mocheng::query::testing
