/*
 * Checks that JsonWriter and ParseJson agree with fixed text and with each other. Reparse joins
 * the two: it parses text into a JsonValue tree, walks the tree with Dump and returns compact
 * text, so a number that changed type shows up as a different string. Bad input is checked through
 * the std::runtime_error it throws and, for malformed text, through the byte offset in the
 * message. The writers are local to their helper or test, so no state passes from one test to the
 * next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/Json.h"

using engine::JsonValue;
using engine::JsonWriter;
using engine::ParseJson;

namespace {

// Writes a parsed value back out, so a parse can be compared as text with its types intact.
void Dump(JsonWriter& w, const JsonValue& v) {
    // Int and Float go to different writer calls, so a parsed 1 comes out as 1 and a parsed 1.0 as
    // 1.0. Sending both through one call would hide a parse that lost the type.
    switch (v.type) {
        case JsonValue::Type::Null: w.Null(); break;
        case JsonValue::Type::Bool: w.Bool(v.b); break;
        case JsonValue::Type::Int: w.Int(v.i); break;
        case JsonValue::Type::Float: w.Float(v.f); break;
        case JsonValue::Type::String: w.String(v.s); break;
        case JsonValue::Type::Array:
            w.BeginArray();
            for (const JsonValue& e : v.array) Dump(w, e);
            w.EndArray();
            break;
        case JsonValue::Type::Object:
            w.BeginObject();
            // Members are written in stored order and repeated keys are kept: the case with two
            // "a" keys expects both in the output. Key has to come right before its value.
            for (const auto& [k, e] : v.object) {
                w.Key(k);
                Dump(w, e);
            }
            w.EndObject();
            break;
    }
}

std::string Reparse(const std::string& text) {
    JsonWriter w;
    Dump(w, ParseJson(text));
    return w.str();
}

std::string FloatText(double value) {
    JsonWriter w;
    w.Float(value);
    return w.str();
}

}  // namespace

TEST(JsonWriterTest, FloatsAlwaysCarryADecimalPointAndRoundTrip) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1, "1.0"},
        {0.5, "0.5"},
        {100, "100.0"},
        {-3, "-3.0"},
        {-0.0, "-0.0"},
        {0.1f, "0.1"},  // a float is written in its own shortest form
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {1e20, "1e+20"},
        {1.5e-7f, "1.5e-07"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatText(c.value), c.text) << c.text;
        // NaN and the infinities are written as null, which leaves no number to read back.
        if (!std::isfinite(c.value)) continue;
        JsonValue back = ParseJson(FloatText(c.value));
        EXPECT_EQ(back.type, JsonValue::Type::Float) << c.text;
        // A value that survives the trip through float was written with float digits, so it is
        // compared as float. 0.1f is written "0.1", which reads back as the double 0.1 and not as
        // the widened 0.1f. The double 0.1 fails this test and must come back exactly.
        if (static_cast<double>(static_cast<float>(c.value)) == c.value) {
            EXPECT_EQ(static_cast<float>(back.f), static_cast<float>(c.value)) << c.text;
        } else {
            EXPECT_EQ(back.f, c.value) << c.text;
        }
    }
}

// The one float whose shortest text, read through double, rounds to its neighbour.
TEST(JsonWriterTest, FloatSurvivesDoubleRounding) {
    float f = 7.038531e-26f;
    JsonValue back = ParseJson(FloatText(f));
    EXPECT_EQ(static_cast<float>(back.f), f) << FloatText(f);
}

TEST(JsonWriterTest, EscapesControlCharactersAndPassesUtf8Through) {
    struct Case {
        // A std::string with an explicit length, because "a\0b" holds a zero byte that would end a
        // C string after the a.
        std::string in;
        const char* out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c/", "\"a\\\"b\\\\c/\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
        {"\x7f", "\"\x7f\""},
        {"\xc3\xa9\xe2\x99\xa0\xf0\x9f\x82\xa1", "\"\xc3\xa9\xe2\x99\xa0\xf0\x9f\x82\xa1\""},
    };
    // Escape returns the quotes as well, so its result is a complete JSON text that ParseJson can
    // read directly.
    for (const Case& c : cases) {
        EXPECT_EQ(JsonWriter::Escape(c.in), c.out);
        EXPECT_EQ(ParseJson(JsonWriter::Escape(c.in)).s, c.in) << c.out;
    }
}

TEST(JsonWriterTest, CompactAndPrettyLayout) {
    auto build = [](JsonWriter& w) {
        w.BeginObject();
        w.Key("a").Int(1);
        w.Key("list").BeginArray().Int(-2).Float(2).String("x").Bool(true).Null().EndArray();
        w.Key("empty").BeginObject().EndObject();
        w.Key("none").BeginArray().EndArray();
        w.EndObject();
    };
    JsonWriter compact;
    build(compact);
    EXPECT_EQ(compact.str(), R"({"a":1,"list":[-2,2.0,"x",true,null],"empty":{},"none":[]})");
    JsonWriter pretty(true);
    build(pretty);
    EXPECT_EQ(pretty.str(),
              "{\n"
              "  \"a\": 1,\n"
              "  \"list\": [\n"
              "    -2,\n"
              "    2.0,\n"
              "    \"x\",\n"
              "    true,\n"
              "    null\n"
              "  ],\n"
              "  \"empty\": {},\n"
              "  \"none\": []\n"
              "}");
    // Reading the pretty text and dumping it compactly must give the compact text, so the layout
    // carries no data.
    EXPECT_EQ(Reparse(pretty.str()), compact.str());
}

TEST(JsonParseTest, RoundTripKeepsTypes) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"1", "1"},
        {"-0", "0"},
        {"1.0", "1.0"},
        {"1e2", "100.0"},
        {"1E-2", "0.01"},
        {"-12.5e+1", "-125.0"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"9223372036854775808", "9.223372e+18"},  // beyond int64: a float
        {"99999999999999999999", "1e+20"},
        {"1e-400", "0.0"},
        {" \t\r\n true ", "true"},
        {"[false,null]", "[false,null]"},
        {R"("\u00e9\u2660")", "\"\xc3\xa9\xe2\x99\xa0\""},
        {R"("\ud83c\udca1")", "\"\xf0\x9f\x82\xa1\""},
        {R"("\uD83C\uDCA1")", "\"\xf0\x9f\x82\xa1\""},
        {R"("\/\"\\\b\f\n\r\t")", R"("/\"\\\b\f\n\r\t")"},
        {R"("\u0000")", R"("\u0000")"},
        {R"({ "a" : [ 1 , { "b" : {} } ] , "a" : "dup" })", R"({"a":[1,{"b":{}}],"a":"dup"})"},
    };
    for (const Case& c : cases) EXPECT_EQ(Reparse(c.in), c.out) << c.in;
}

TEST(JsonParseTest, RejectsMalformedInputNamingTheOffset) {
    struct Case {
        std::string in;
        size_t offset;
    } cases[] = {
        {"", 0},
        {"   ", 3},
        {"1 2", 2},
        {"{}x", 2},
        {"[1,]", 3},
        {R"({"a":1,})", 7},
        {"{1:2}", 1},
        {R"({"a" 1})", 5},
        {"[1", 2},
        {"01", 0},
        {"-01", 0},
        {"-", 0},
        {"1.", 0},
        {".5", 0},
        {"1e", 0},
        {"+1", 0},
        {"1e400", 0},
        {"tru", 0},
        {"nul", 0},
        {"True", 0},
        {R"("abc)", 0},
        {"\"a\nb\"", 2},
        {R"("\x")", 1},
        {R"("\u12")", 3},
        {R"("\u12g4")", 5},
        {R"("\ud800")", 1},
        {R"("\udc00")", 1},
        {R"("\ud800\u0041")", 1},
        {std::string("[1]\0", 4), 3},
    };
    for (const Case& c : cases) {
        try {
            ParseJson(c.in);
            ADD_FAILURE() << "accepted: " << c.in;
        } catch (const std::runtime_error& e) {
            // The colon closes the number, so an expected 1 cannot match a message that says 12.
            EXPECT_NE(std::string(e.what()).find("at byte " + std::to_string(c.offset) + ":"), std::string::npos)
                << c.in << " -> " << e.what();
        }
    }
}

TEST(JsonParseTest, NestingLimitIs64) {
    auto nested = [](int depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    EXPECT_NO_THROW(ParseJson(nested(64, '[', ']')));
    EXPECT_THROW(ParseJson(nested(65, '[', ']')), std::runtime_error);
    std::string objects;
    // Objects count towards the limit as arrays do. The text is well formed apart from its 65
    // levels.
    for (int i = 0; i < 65; ++i) objects += "{\"k\":";
    objects += "1" + std::string(65, '}');
    EXPECT_THROW(ParseJson(objects), std::runtime_error);
    // A hostile file far deeper than the stack could take is refused, not a crash.
    EXPECT_THROW(ParseJson(std::string(1000000, '[')), std::runtime_error);
}
