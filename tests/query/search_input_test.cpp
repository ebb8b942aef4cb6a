// Whatever is typed, the searches answer with a message or a list and never read outside
// a table: texts of any length and any bytes, through every search of this layer.
#include "data/record.h"
#include "query/all_fares.h"
#include "query/station_suggest.h"
#include "query/train_detail.h"
#include "search_network.h"

#include <random>

namespace mocheng::query::testing {
namespace {

// One lettered and one all-digit train number, so that withSearchIndexes has a record for each of
// the two number indexes. 乙城 is both a whole name and the beginning of 乙城东, which gives typed text
// two stations to choose between.
NetworkBuilder network() {
    NetworkBuilder b;
    b.train("K1", {{"甲城", "", "0800", 0, 0}, {"中城", "0900", "0905", 0, 100}, {"乙城东", "1000", "", 0, 160}});
    b.train("1461", {{"乙城", "", "0700", 0, 0}, {"中城", "0800", "", 0, 60}});
    b.addStation("乙城");
    return b;
}

// Hand-picked edges, then seeded random byte strings (lone lead bytes, control bytes,
// letters, digits and '[' at every position).
std::vector<std::string> typedTexts() {
    // The 301 equal high bytes are an odd count, so the last one has no partner to form a two-byte
    // character. The text with a leading NUL passes its length, since the plain const char*
    // constructor would stop at the NUL and give an empty string.
    std::vector<std::string> texts = {
        "",
        " ",
        "[",
        "\\",
        "`",
        "{",
        "~",
        "\x7f",
        "\x80",
        "\xff",
        "\xa1",
        "\xa1\xa1",
        "A",
        "Z9",
        "z[",
        "0",
        "9",
        "99999",
        "K99999",
        "1461E",
        "1461\xa1",
        "\xb6\xab",
        std::string(300, 'K'),
        std::string(301, '\xb1'),
        std::string("\0K1", 3),
        g("甲城"),
        g("甲城　"),
        g("中"),
        g("乙城东"),
        g("东"),
    };
    // Fixed seed and plain modulo: mt19937 yields the same sequence on every standard library,
    // which the distribution classes do not promise, so a failing text can be produced again.
    std::mt19937 random(20261218);
    // The NUL is added as a string of length one; inside a literal it would end the text.
    const std::string alphabet = std::string("AKTZaz09[\\ \t-/.") + "\x80\xa1\xb6\xab\xfe\xff" + std::string(1, '\0');
    for (int i = 0; i < 400; ++i) {
        std::string t(random() % 14, ' ');
        // About two bytes in three come from the alphabet, the rest from all 256 values.
        for (char& c : t) c = random() % 3 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        texts.push_back(t);
    }
    return texts;
}

class SearchInput : public SearchTest {
protected:
    void SetUp() override {
        loadNetwork(network(), {{"甲城", "JC"}, {"中城", "ZC"}, {"乙城", "YC"}, {"乙城东", "YCD"}});
    }
    // Every listed row names a train of the file, and every detail stays on it.
    void expectListIsSound(const std::string& typed) {
        const ResultTable& t = s().table();
        for (int i = 0; i < t.rowCount(); ++i) {
            // The index is asserted before computeTrainDetail uses the row. A failed ASSERT leaves
            // this helper only; the caller's loop goes on.
            ASSERT_LT(data::toNumber(rowOf(i).trainIndex), db.recordCount(data::Table::Trains)) << typed;
            const std::optional<TrainDetail> d = computeTrainDetail(s(), i);
            ASSERT_TRUE(d) << typed;
            EXPECT_FALSE(d->stopLines.empty()) << typed;
        }
        // The messages are counted since the previous call and then cleared, so this check has to
        // follow each search, or two searches share one allowance.
        EXPECT_LE(prompter.messages.size(), 1u) << typed;
        prompter.messages.clear();
        // 查询结果 counts what the list shows, also after a search that stopped early.
        if (!s().resultCount().empty()) {
            EXPECT_EQ(s().resultCount(), std::to_string(t.rowCount())) << typed;
        }
    }
};

// One session serves all texts without a reset, so each search also meets the inputs, mode and
// rows the previous one left behind.
TEST_F(SearchInput, AnyTypedTextGetsAnAnswer) {
    for (const std::string& typed : typedTexts()) {
        s().setInputText(query::Input::TrainNumber, typed);
        s().runTrainNumberQuery();
        expectListIsSound(typed);

        s().setInputText(query::Input::Station, typed);
        s().runStationTimetable();
        expectListIsSound(typed);

        for (StationBox box :
             {StationBox::Departure, StationBox::Arrival, StationBox::StationTimetable, StationBox::TransferStation}) {
            const SuggestionUpdate up = suggestStations(db, typed, box);
            EXPECT_LE(up.names.size(), static_cast<std::size_t>(db.recordCount(data::Table::StationInitials)));
        }

        // The other side holds an existing station, so the typed text alone decides whether the
        // search finds anything.
        for (bool asDeparture : {true, false}) {
            s().setInputText(query::Input::Departure, asDeparture ? typed : g("甲城"));
            s().setInputText(query::Input::Arrival, asDeparture ? g("乙城东") : typed);
            s().runStationQuery();
            expectListIsSound(typed);
        }

        s().setInputText(query::Input::TrainNumber, typed);
        s().setInputText(query::Input::Departure, g("中城"));
        s().setInputText(query::Input::Arrival, {});
        showAllFares(s());
        expectListIsSound(typed);

        s().setInputText(query::Input::Departure, g("甲城"));
        s().setInputText(query::Input::Arrival, typed);
        // The legs need a transfer query that ran. The check below covers query, choice and legs
        // together: at most one message for all of them.
        if (s().runTransferQuery() == Outcome::Ran) {
            s().chooseTransferStation(typed);
            s().runTransferLegs();
        }
        expectListIsSound(typed);
        s().setInputText(query::Input::Departure, typed);
        s().setInputText(query::Input::Arrival, g("乙城"));
        if (s().runTransferQuery() == Outcome::Ran) {
            s().chooseTransferStation(g("中城"));
            s().runTransferLegs();
        }
        expectListIsSound(typed);
    }
}

} // namespace
} // namespace mocheng::query::testing
