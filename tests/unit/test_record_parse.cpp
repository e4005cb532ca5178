// The record parser gives what the JSON library's parser gives, for every text, with each
// reader there is: the desktop's simdjson and the library alone, as the browser build reads.

#include <optional>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "progress/record_parse.h"
#include "progress/record_text.h"
#include "record_fixtures.h"

using nlohmann::json;

namespace {

const progress::RecordReader kReaders[] = {
    progress::RecordReader::Library,
#if QUIZ_RECORD_SIMDJSON
    progress::RecordReader::Simdjson,
#endif
};

class RecordParse : public testing::TestWithParam<progress::RecordReader> {};

INSTANTIATE_TEST_SUITE_P(EveryReader, RecordParse, testing::ValuesIn(kReaders),
                         [](const testing::TestParamInfo<progress::RecordReader>& info) {
                             return info.param == progress::RecordReader::Library
                                        ? std::string("Library")
                                        : std::string("Simdjson");
                         });

void expect_same_as_library(progress::RecordParser& parser, const std::string& text) {
    json fast = parser.parse(text);
    json library = json::parse(text, nullptr, false);
    ASSERT_EQ(fast.is_discarded(), library.is_discarded()) << text;
    if (library.is_discarded()) return;
    EXPECT_EQ(fast, library) << text;
    // The same kinds of number too, so a save writes the same text back.
    EXPECT_EQ(progress::record_text(fast), progress::record_text(library)) << text;
}

TEST_P(RecordParse, ReadsEveryTextAsTheLibraryDoes) {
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
    progress::RecordParser parser(GetParam());
    for (const std::string& text : cases)
        expect_same_as_library(parser, text);
}

TEST_P(RecordParse, RandomRecordsReadBackAsWritten) {
    std::mt19937 rng(7);
    progress::RecordParser parser(GetParam());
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
TEST_P(RecordParse, ParsingIntoARecordGivesTheTextsRecordWhateverItHeld) {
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
    progress::RecordParser parser(GetParam());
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

namespace {

// A load that knows the member texts the record in memory was written as parses only the
// members that differ; whatever differs, the record is the text's, and a text it cannot take
// leaves the record as it was.
TEST_P(RecordParse, ALoadOfKnownTextsGivesTheTextsRecord) {
    const json written = fixtures::record(1, 3);
    const std::string base = progress::record_text(written);
    // The value exactly as given, not as the writer would put it.
    auto with_coins = [&](const std::string& value) {
        std::string text = base;
        size_t at = text.find("\"coins\":") + 8;
        return text.replace(at, text.find_first_of(",}", at) - at, value);
    };
    std::string added = base;
    added.insert(1, R"("0extra":{"x":[1,"2",null]},)");
    json erased = written;
    erased.erase("locale");
    const std::string deep = std::string(70, '[') + std::string(70, ']');
    using Members = std::vector<std::string>;
    struct Case {
        std::string name, text;
        // The members a load that keeps the rest lists; unset: not checked.
        std::optional<Members> changed;
    };
    const Case cases[] = {
        {"unchanged", base, Members{}},
        {"coins", with_coins("81"), Members{"coins"}},
        {"coins beyond 64 bits", with_coins("18446744073709551616"), Members{"coins"}},
        {"coins negative", with_coins("-3"), Members{"coins"}},
        {"added", added, Members{"0extra"}},
        {"erased", progress::record_text(erased), Members{"locale"}},
        {"spaced", written.dump(2), std::nullopt},
        {"too deep", with_coins(deep), std::nullopt},
        {"not JSON", with_coins("01"), std::nullopt},
        {"not an object", "[" + base + "]", std::nullopt},
        {"trailing text", base + " x", std::nullopt},
    };
    progress::RecordParser parser(GetParam());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json record = written;
        progress::RecordTextCache texts;
        texts.text(record);
        std::set<std::string, std::less<>> unparsed;
        progress::KnownRecord known;
        known.texts = &texts;
        known.unparsed = &unparsed;
        json expected = json::parse(c.text, nullptr, false);
        bool readable = expected.is_object() && !progress::nests_deeper_than(c.text, 64);
        ASSERT_EQ(parser.parse_object_into(c.text, record, &known), readable);
        if (!readable) {
            EXPECT_EQ(record, written);
            continue;
        }
        EXPECT_EQ(record, expected);
        EXPECT_EQ(progress::record_text(record), progress::record_text(expected));
        if (known.kept && c.changed) {
            EXPECT_EQ(known.changed, *c.changed);
            EXPECT_EQ(known.as_written, c.text == base);
        }
        if (c.text == base || c.name == "coins") {
            EXPECT_TRUE(known.kept);
        }
    }
}

// A member the game set since the last load may hold another kind of number than a parse of
// its text gives, so it is parsed though its text is the one written.
TEST_P(RecordParse, AMemberSetSinceTheLoadIsParsedAgain) {
    json record = fixtures::record(1, 2);
    record["coins"] = static_cast<int64_t>(5);
    progress::RecordTextCache texts;
    const std::string text = texts.text(record);
    std::set<std::string, std::less<>> unparsed = {"coins"};
    progress::KnownRecord known;
    known.texts = &texts;
    known.unparsed = &unparsed;
    progress::RecordParser parser(GetParam());
    ASSERT_TRUE(parser.parse_object_into(text, record, &known));
    EXPECT_TRUE(known.kept);
    EXPECT_TRUE(known.as_written);
    EXPECT_EQ(known.changed, std::vector<std::string>{"coins"});
    EXPECT_TRUE(record["coins"].is_number_unsigned());
    EXPECT_EQ(record, json::parse(text));
}

}  // namespace
