// The fast record parser gives what the JSON library's parser gives, for every text.

#include <random>

#include <gtest/gtest.h>

#include "progress/record_parse.h"
#include "progress/record_text.h"
#include "record_fixtures.h"

using nlohmann::json;

namespace {

void expect_same_as_library(progress::RecordParser& parser, const std::string& text) {
    json fast = parser.parse(text);
    json library = json::parse(text, nullptr, false);
    ASSERT_EQ(fast.is_discarded(), library.is_discarded()) << text;
    if (library.is_discarded()) return;
    EXPECT_EQ(fast, library) << text;
    // The same kinds of number too, so a save writes the same text back.
    EXPECT_EQ(progress::record_text(fast), progress::record_text(library)) << text;
}

TEST(RecordParse, ReadsEveryTextAsTheLibraryDoes) {
    const std::string deep = std::string(60, '[') + "1" + std::string(60, ']');
    const std::string cases[] = {
        progress::record_text(fixtures::all_guessed(fixtures::record())),
        R"({ "coins" : 80.0 , "locale":"it",
            "10": {"SURNAME": "ÖZIL", "singole_comprate": 3}} )",
        R"({"a":1,"a":2,"b":{"c":[1,2],"c":"last"}})",
        R"({"n":[0,-0,-1,9223372036854775807,9223372036854775808,18446744073709551615]})",
        R"({"big":18446744073709551616,"neg":-9223372036854775809,"huge":1e400})",
        R"({"f":[0.5,-2.5e-7,1E3,1e+2,0.0,-0.0,123456789012345678901234567890.5]})",
        R"({"u":"\u00e9\u0041\ud83d\ude00\/\b\f\n\r\t\"\\"})",
        R"({"lone":"\ud800"})",
        R"({"low":"\udc00x"})",
        "\xef\xbb\xbf{\"bom\":1}",
        R"({"a":1} x)",
        R"({"a":1,})",
        R"({"a":01})",
        R"({"a":.5})",
        R"({"a":"tab	inside"})",
        std::string("{\"nul\":\"a\0b\"}", 13),
        std::string("{\"k\":\"\xff\"}"),
        std::string("{\"k\xc3\":1}"),
        R"({"t":true,"f":false,"z":null,"e":{},"l":[]})",
        "[1,2]",
        "3",
        "\"text\"",
        "",
        "   ",
        "{",
        "{\"deep\":" + deep + "}",
    };
    progress::RecordParser parser;
    for (const std::string& text : cases)
        expect_same_as_library(parser, text);
}

TEST(RecordParse, RandomRecordsReadBackAsWritten) {
    std::mt19937 rng(7);
    progress::RecordParser parser;
    for (int round = 0; round < 30; ++round) {
        json r = fixtures::record(1, 1 + static_cast<int>(rng() % 33));
        for (int n = 0; n < 20; ++n) {
            std::string key = std::to_string(10 + rng() % 340);
            switch (rng() % 5) {
                case 0:
                    r[key]["singole_comprate"] = static_cast<int>(rng() % 17) - 3;
                    break;
                case 1:
                    r[key]["NAME"] = std::string(rng() % 40, 'A' + static_cast<char>(rng() % 26));
                    break;
                case 2:
                    r[key]["extra"] = {{"x", {1.5, "É", nullptr}}, {"y", json::object()}};
                    break;
                case 3:
                    r["coins"] = static_cast<double>(rng() % 1000) / 4;
                    break;
                default:
                    r.erase(key);
                    break;
            }
        }
        expect_same_as_library(parser, progress::record_text(r));
        expect_same_as_library(parser, r.dump(2));
    }
}

}  // namespace

namespace {

// A load reuses the record in memory; whatever that held, the result is the file's record.
TEST(RecordParse, ParsingIntoARecordGivesTheTextsRecordWhateverItHeld) {
    const json olds[] = {
        fixtures::record(), fixtures::all_guessed(fixtures::record(1, 5)),
        json::object(),     json::array({1, 2}),
        json("text"),       json::parse(R"({"10":[1,{"a":"b"}],"11":"x","coins":{"deep":[]}})")};
    const std::string news[] = {
        progress::record_text(fixtures::record()),
        progress::record_text(fixtures::all_guessed(fixtures::record(3, 4))),
        R"({"10":{"SURNAME":7,"NAME":["A"]},"11":{"x":{"y":[1,"2",null]}},"coins":80.0})",
        R"({"b":1,"a":2,"a":{"z":1,"y":2}})",  // out of order, repeated
        R"({"10":[{"k":"v"},[],"s",1.5],"10":[true]})",
        R"({})",
    };
    progress::RecordParser parser;
    for (const json& old : olds) {
        for (const std::string& text : news) {
            json record = old;
            ASSERT_TRUE(parser.parse_object_into(text, record)) << text;
            json expected = json::parse(text);
            EXPECT_EQ(record, expected) << old.dump() << " <- " << text;
            EXPECT_EQ(progress::record_text(record), progress::record_text(expected)) << text;
        }
        for (const char* not_an_object : {"[1]", "3", "{", ""}) {
            json record = old;
            EXPECT_FALSE(parser.parse_object_into(not_an_object, record));
            EXPECT_EQ(record, old);
        }
    }
}

}  // namespace
