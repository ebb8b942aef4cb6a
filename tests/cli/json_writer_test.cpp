// The streaming JSON writer: the same text as a full JSON library's pretty print, strings
// that are safe on a terminal, and numbers that read back to the same value.
#include "cli/json_writer.h"

#include "text/gb2312.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>

namespace mocheng::cli {
namespace {

using nlohmann::ordered_json;

std::string written(int indent, void (*fill)(JsonWriter&)) {
    std::ostringstream out;
    {
        JsonWriter w(out, indent);
        fill(w);
        w.finish();
    }
    return out.str();
}

TEST(JsonWriter, LaysOutADocumentAsThePrettyPrintOfAJsonLibrary) {
    auto fill = [](JsonWriter& w) {
        w.beginObject();
        w.field("command", "query");
        w.field("count", 2);
        w.key("messages");
        w.beginArray();
        w.endArray();
        w.key("empty");
        w.beginObject();
        w.endObject();
        w.key("rows");
        w.beginArray();
        for (int i = 0; i < 2; ++i) {
            w.beginObject();
            w.field("trainNumber", i == 0 ? "G1" : "北京南");
            w.key("tariffKm");
            w.beginArray();
            for (int km : {0, 1318, -1}) w.value(km);
            w.endArray();
            w.field("hardSeatValue", i == 0 ? 553.0 : 14.5);
            w.field("sold", i == 0);
            w.endObject();
        }
        w.endArray();
        w.endObject();
    };
    ordered_json j;
    j["command"] = "query";
    j["count"] = 2;
    j["messages"] = ordered_json::array();
    j["empty"] = ordered_json::object();
    j["rows"] = {{{"trainNumber", "G1"}, {"tariffKm", {0, 1318, -1}}, {"hardSeatValue", 553.0}, {"sold", true}},
                 {{"trainNumber", "北京南"}, {"tariffKm", {0, 1318, -1}}, {"hardSeatValue", 14.5}, {"sold", false}}};
    for (int indent : {1, 2}) EXPECT_EQ(written(indent, fill), j.dump(indent) + "\n") << "indent " << indent;
}

// Amounts (tenths of a yuan) and the notation's edges print as the library prints them;
// any double reads back to itself (the library's shortest-digit search is not always the
// shortest in the last digit, so arbitrary doubles are only held to the round trip).
TEST(JsonWriter, NumbersReadAsTheLibraryWritesThem) {
    std::vector<double> same = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.5,
                                14.5,
                                553.0,
                                1054.5,
                                0.1,
                                1e-4,
                                1.5e-5,
                                123456789012345.0,
                                1e15,
                                1e16,
                                1.5e17,
                                1e100,
                                -2.5e-300,
                                -14.5,
                                -0.1,
                                999999999.9,
                                -999999999.9,
                                1000000000.5,
                                0.30000000000000004,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min()};
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i)
        same.push_back(std::round(std::uniform_real_distribution<double>(0, 99999)(random) * 10) / 10);
    for (double d : same) {
        std::string ours;
        appendJsonNumber(ours, d);
        EXPECT_EQ(ours, ordered_json(d).dump()) << std::hexfloat << d;
    }
    for (int i = 0; i < 5000; ++i) {
        const double d = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                    std::uniform_int_distribution<int>(-80, 80)(random));
        std::string ours;
        appendJsonNumber(ours, d);
        EXPECT_EQ(std::strtod(ours.c_str(), nullptr), d) << ours;
        EXPECT_EQ(nlohmann::json::parse(ours).get<double>(), d) << ours;
    }
    for (double d : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        std::string ours;
        appendJsonNumber(ours, d);
        EXPECT_EQ(ours, "null");
    }
}

TEST(JsonWriter, EscapesWhatATerminalOrAParserWouldTakeForSomethingElse) {
    const struct {
        const char* name;
        std::string utf8;
        const char* escaped;
    } cases[] = {
        {"plain and Chinese", "G1 北京南", "G1 北京南"},
        {"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
        {"named controls", "\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
        {"escape sequence", "\x1b[31mred", "\\u001b[31mred"},
        {"bell and nul", std::string("\a\0x", 3), "\\u0007\\u0000x"},
        {"delete", "a\x7f", "a\\u007f"},
        {"C1 controls",
         "\xC2\x80\xC2\x9B"
         "1m\xC2\x9F",
         "\\u0080\\u009b1m\\u009f"},
        {"first character after C1", "\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},
        {"not UTF-8",
         "a\xFF"
         "b\xC2",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"},
        {"overlong and surrogate", "\xC0\xAF\xED\xA0\x80",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        std::string out;
        appendJsonEscaped(out, c.utf8);
        EXPECT_EQ(out, c.escaped) << c.name;
        // Whatever went in, a strict parser reads the result back.
        const auto back = nlohmann::json::parse("\"" + out + "\"", nullptr, false);
        EXPECT_FALSE(back.is_discarded()) << c.name;
        for (unsigned char b : out) EXPECT_TRUE(b >= 0x20 && b != 0x7F) << c.name;
    }
}

// Keys and strings take a plain path when nothing needs an escape and the escaping
// otherwise; prepared keys ("name"_key) are written from their made text, as the same name
// given as a text is.
TEST(JsonWriter, KeysAndStringsOnEitherPathAsTheLibraryWritesThem) {
    const struct {
        std::string text;
        const char* literal;
    } cases[] = {
        {"fullTrainNumber", R"("fullTrainNumber")"},
        {"", R"("")"},
        {"a\"b", R"("a\"b")"},
        // what needs an escape at each place of a group of four bytes
        {"\"bcdef", R"("\"bcdef")"},
        {"a\\cdef", R"("a\\cdef")"},
        {"ab\"def", R"("ab\"def")"},
        {"abc\\ef", R"("abc\\ef")"},
        {"back\\slash", R"("back\\slash")"},
        {"tab\there", R"("tab\there")"},
        {"\x1b[0m", R"("\u001b[0m")"},
        {"\x7f", R"("\u007f")"},
        {"北京南", R"("北京南")"},
        {"G1 北京南", R"("G1 北京南")"},
        {"\xC2\x9B"
         "1m",
         R"("\u009b1m")"},
        {"bad\xFF", "\"bad\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        {
            JsonWriter w(out, 2);
            w.beginObject();
            w.field(c.text, c.text);
            w.key(c.text);
            w.beginArray();
            w.value(c.text);
            w.endArray();
            w.endObject();
            w.finish();
        }
        const std::string l = c.literal;
        EXPECT_EQ(out.str(), "{\n  " + l + ": " + l + ",\n  " + l + ": [\n    " + l + "\n  ]\n}\n")
            << ::testing::PrintToString(c.text);
    }

    auto prepared = [](JsonWriter& w) {
        w.beginObject();
        w.field("trainNumber"_key, 1);
        w.gbField("fromStation"_key, "\xB1\xB1");
        w.key("tariffKm"_key);
        w.beginArray();
        w.endArray();
        w.field("a_rather_long_key_name_of_forty_four_chars__"_key, true);
        w.endObject();
    };
    auto byName = [](JsonWriter& w) {
        w.beginObject();
        w.field("trainNumber", 1);
        w.gbField("fromStation", "\xB1\xB1");
        w.key("tariffKm");
        w.beginArray();
        w.endArray();
        w.field("a_rather_long_key_name_of_forty_four_chars__", true);
        w.endObject();
    };
    for (int indent : {1, 4}) EXPECT_EQ(written(indent, prepared), written(indent, byName)) << "indent " << indent;
    EXPECT_EQ(("fromStation"_key).text(), "\"fromStation\": ");
}

// The output is handed to the stream in pieces: a text longer than the buffer, values that
// end exactly at its end, and nesting deeper than the prepared line breaks reach.
TEST(JsonWriter, LongTextsManyValuesAndDeepNestingLayOutAsTheLibrary) {
    std::mt19937 random(3);
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i) texts.emplace_back(std::uniform_int_distribution<std::size_t>(0, 12)(random), 'x');
    texts.push_back(std::string(200000, 'y'));
    texts.push_back(std::string(70000, '\x01'));
    for (int i = 0; i < 300; ++i) texts.push_back(std::string(static_cast<std::size_t>(i), 'z'));
    std::ostringstream out;
    {
        JsonWriter w(out, 2);
        w.beginArray();
        for (const std::string& t : texts) w.value(t);
        for (int depth = 0; depth < 40; ++depth) {
            w.beginObject();
            w.key("level");
            w.beginArray();
            w.value(depth);
        }
        for (int depth = 0; depth < 40; ++depth) {
            w.endArray();
            w.endObject();
        }
        w.endArray();
        w.finish();
    }
    ordered_json j = ordered_json::array();
    for (const std::string& t : texts) j.push_back(t);
    ordered_json nested;
    for (int depth = 39; depth >= 0; --depth) {
        ordered_json level = ordered_json::array();
        level.push_back(depth);
        if (depth < 39) level.push_back(nested);
        nested = ordered_json::object();
        nested["level"] = level;
    }
    j.push_back(nested);
    EXPECT_TRUE(out.str() == j.dump(2) + "\n");
}

// A data text is converted straight into the output: what needs an escape after the
// conversion (controls, quotes, a four-byte sequence for a C1 control, bad bytes) is escaped
// exactly as the same text converted first and written as UTF-8.
TEST(JsonWriter, DataTextsAreEscapedAsTheirUtf8Is) {
    const std::string texts[] = {
        "\xB1\xB1\xBE\xA9",         // 北京
        "06:35",                    // plain ASCII
        "G1 \xB1\xB1",              // plain ASCII, then a character
        "G1\x1b\xB1\xB1",           // an escape before a character
        "G1/\xB1\xB1\"\\",          // quote and backslash after a character
        "\xB1\xB1\x1b[31m\x7f",     // escape sequence and DEL
        "\x81\x30\x81\x30\xB1\xB1", // GB18030 four bytes for U+0080
        "\xB1\xB1\xFF\xBE",         // a bad byte and a cut character
        "",
    };
    for (const std::string& gb : texts) {
        std::ostringstream viaGb, viaUtf8;
        {
            JsonWriter w(viaGb, 2);
            w.beginArray();
            w.gbValue(gb);
            w.gbValue(gb);
            w.endArray();
            w.finish();
        }
        {
            JsonWriter w(viaUtf8, 2);
            w.beginArray();
            w.value(text::toUtf8(gb));
            w.value(text::toUtf8(gb));
            w.endArray();
            w.finish();
        }
        EXPECT_EQ(viaGb.str(), viaUtf8.str()) << ::testing::PrintToString(gb);
        EXPECT_FALSE(nlohmann::json::parse(viaGb.str(), nullptr, false).is_discarded());
    }
}

} // namespace
} // namespace mocheng::cli
