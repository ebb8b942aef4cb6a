// mocheng-cli --ics FILE --row N: the listed row's ride as an iCalendar file, read back
// with libical, on a night train whose middle stop spans midnight.
#include "cli_fixture.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// K1 leaves 甲城 at 22:00, is at 中城 from 23:50 to 00:05 (day 1 of its departure there)
// and reaches 乙城 at 06:00.
const mocheng::cli::testing::SourceFile kSources[] = {
    {"network.csv", "key,value\ndataVersion,2026-06-01\n"},
    {"stations.csv", "name,initials,province\n甲城,JC,\n中城,ZC,\n乙城,YC,\n"},
    {"trains.csv", "id,numbers,class,seats,aircon,tariff,percent1,percent2,cycle,pattern,validFrom,validTo\n"
                   "K1,K1,2,1011,1,1,,,,,2026-01-01,2027-12-31\n"},
    {"stops.csv", "train,station,arrive,depart,day,km,number,tariffKm\n"
                  "K1,甲城,,22:00,0,0,,\nK1,中城,23:50,00:05,1,200,,\nK1,乙城,06:00,,1,600,,\n"},
};

class CliIcs : public mocheng::cli::testing::CliFixture<> {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        buildNetwork(kSources);
    }

    fs::path moduleDir = MOCHENG_MODULE_DIR;

    mocheng::cli::CliEnvironment environment() const override {
        mocheng::cli::CliEnvironment env = CliFixture::environment();
        env.moduleDir = moduleDir;
        return env;
    }

    // DTSTART and DTEND of the file's one event as local "YYYYMMDDTHHMMSS" texts.
    std::pair<std::string, std::string> eventTimes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        icalcomponent* calendar = icalparser_parse_string(text.c_str());
        if (!calendar) return {};
        icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
        std::pair<std::string, std::string> t;
        if (event) {
            t.first = icaltime_as_ical_string(icalcomponent_get_dtstart(event));
            t.second = icaltime_as_ical_string(icalcomponent_get_dtend(event));
        }
        icalcomponent_free(calendar);
        return t;
    }
};

struct Ride {
    const char* from;
    const char* to;
    const char* start;
    const char* end;
};

TEST_F(CliIcs, TheRideEndsByTheDayNumbersOfItsStops) {
    const Ride rides[] = {
        {"甲城", "乙城", "20260615T220000", "20260616T060000"},
        // The arrival at 中城 is before midnight although the stop carries the next day.
        {"甲城", "中城", "20260615T220000", "20260615T235000"},
        // Boarded after midnight at 中城: the travel date is the day of boarding.
        {"中城", "乙城", "20260615T000500", "20260615T060000"},
    };
    for (const Ride& r : rides) {
        SCOPED_TRACE(std::string(r.from) + "-" + r.to);
        const fs::path file = dir / "ride.ics";
        ASSERT_EQ(run({"query", r.from, r.to, "--ics", file.string(), "--row", "1", "--date", "2026-06-15"}), 0)
            << err.str();
        EXPECT_EQ(eventTimes(file), (std::pair<std::string, std::string>{r.start, r.end}));
        // The list itself is still printed.
        EXPECT_NE(out.str().find("K1"), std::string::npos);
    }
}

TEST_F(CliIcs, ARowThatIsNotListedOrAHalfOptionIsRefused) {
    const fs::path file = dir / "none.ics";
    EXPECT_EQ(run({"query", "甲城", "乙城", "--ics", file.string(), "--row", "2"}), mocheng::cli::kRefused);
    EXPECT_NE(err.str().find("--row 2"), std::string::npos);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(run({"query", "甲城", "乙城", "--ics", file.string()}), mocheng::cli::kUsage);
    EXPECT_EQ(run({"query", "甲城", "乙城", "--row", "1"}), mocheng::cli::kUsage);
    EXPECT_EQ(run({"query", "甲城", "乙城", "--ics", file.string(), "--row", "0"}), mocheng::cli::kUsage);
    EXPECT_EQ(run({"transfer", "甲城", "乙城", "--ics", file.string(), "--row", "1"}), mocheng::cli::kUsage);
    EXPECT_EQ(run({"query", "甲城", "乙城", "--ics", (dir / "no-such-dir" / "x.ics").string(), "--row", "1"}),
              mocheng::cli::kRefused);
    EXPECT_NE(err.str().find("cannot create"), std::string::npos);
}

// The calendar writer is a module loaded from one fixed directory; without it the command
// stops before it lists anything. A relative directory is never handed to the loader's
// own search.
TEST_F(CliIcs, AMissingCalendarModuleStopsTheCommandBeforeAnyOutput) {
    const fs::path file = dir / "ride.ics";
    for (const fs::path& modules : {dir / "sources", fs::path("."), fs::path()}) {
        SCOPED_TRACE(modules.string());
        moduleDir = modules;
        EXPECT_EQ(run({"query", "甲城", "乙城", "--ics", file.string(), "--row", "1"}), mocheng::cli::kBadData);
        const std::string reason = err.str();
        EXPECT_NE(reason.find("mocheng_ics.so"), std::string::npos) << reason;
        EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << reason;
        EXPECT_EQ(out.str(), "");
        EXPECT_FALSE(fs::exists(file));
    }
    // Commands without --ics do not need it.
    EXPECT_EQ(run({"query", "甲城", "乙城"}), mocheng::cli::kOk) << err.str();
}

} // namespace
