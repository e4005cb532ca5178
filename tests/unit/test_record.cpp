// The save record's readers, writers and queries.

#include <climits>
#include <cstdint>
#include <numeric>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "progress/save_system.h"
#include "record_fixtures.h"

using nlohmann::json;
using progress::SaveSystem;

namespace {

struct RecordTest : ::testing::Test {
    headless::MemoryFiles files;
    headless::FixedDevice device;
    headless::RecordingConsole console;
    SaveSystem make(json default_record = fixtures::record()) {
        return SaveSystem(files, device, console, std::move(default_record));
    }
};

TEST(PlayerKey, IsLevelTextFollowedByIndexDigit) {
    struct Case {
        int level, index;
        const char* key;
    } cases[] = {{1, 0, "10"},   {1, 9, "19"},   {9, 9, "99"},  {10, 0, "100"},
                 {10, 9, "109"}, {11, 0, "110"}, {33, 9, "339"}};
    for (const Case& c : cases) {
        EXPECT_EQ(progress::player_key(c.level, c.index), c.key) << c.level << "/" << c.index;
    }
}

TEST_F(RecordTest, KeyHundredBelongsToLevelTenNotLevelOne) {
    SaveSystem s = make();
    s.set_player_field(100, "INDOVINATO", "true");
    EXPECT_EQ(s.count_guessed_in_level(10), 1);
    EXPECT_EQ(s.count_guessed_in_level(1), 0);
    EXPECT_EQ(s.guessed_keys(), std::vector<int>{100});
    EXPECT_EQ(s.lvl(100), 10);
}

TEST_F(RecordTest, QueriesOnTheDefaultRecord) {
    SaveSystem s = make();
    EXPECT_EQ(s.count_guessed(), 0);
    for (int level = 1; level <= 33; ++level)
        EXPECT_EQ(s.count_guessed_in_level(level), 0);
    EXPECT_TRUE(s.guessed_keys().empty());
    EXPECT_EQ(s.coins(), 100);
    EXPECT_EQ(s.locale(), "");
    EXPECT_EQ(s.ads(), "yes");
}

TEST_F(RecordTest, QueriesOnAnAllGuessedRecordWalkKeysInNumericOrder) {
    SaveSystem s = make();
    s.replace_record(fixtures::all_guessed(fixtures::record()));
    EXPECT_EQ(s.count_guessed(), 330);
    int total = 0;
    for (int level = 1; level <= 33; ++level) {
        EXPECT_EQ(s.count_guessed_in_level(level), 10) << level;
        total += s.count_guessed_in_level(level);
    }
    EXPECT_EQ(total, 330);
    std::vector<int> expected(330);
    std::iota(expected.begin(), expected.end(), 10);
    EXPECT_EQ(s.guessed_keys(), expected);
}

TEST_F(RecordTest, GuessingOneOfTwoRecordsOfOnePersonLeavesTheOther) {
    json def = fixtures::record();
    def["215"] = def["47"];
    def["215"]["LVL"] = 21;
    SaveSystem s = make(def);
    s.set_player_field(47, "INDOVINATO", "true");
    EXPECT_TRUE(s.is_guessed(47));
    EXPECT_FALSE(s.is_guessed(215));
}

TEST_F(RecordTest, OnlyTheTextTrueAtANumericKeyCountsAsGuessed) {
    SaveSystem s = make();
    fixtures::edit(s, [&](nlohmann::json& db) {
        db["10"]["INDOVINATO"] = true;
    });  // a boolean is not the flag text
    fixtures::edit(s, [&](nlohmann::json& db) { db["11"]["INDOVINATO"] = "TRUE"; });
    fixtures::edit(s, [&](nlohmann::json& db) { db["12"]["INDOVINATO"] = "true"; });
    fixtures::edit(s, [&](nlohmann::json& db) { db["13"] = "true"; });  // not an object
    fixtures::edit(s, [&](nlohmann::json& db) {
        db["010"] = {{"INDOVINATO", "true"}};
    });  // not the decimal text of a key
    fixtures::edit(s, [&](nlohmann::json& db) {
        db["340"] = {{"INDOVINATO", "true"}};
    });  // past the last key
    fixtures::edit(s, [&](nlohmann::json& db) { db["5"] = {{"INDOVINATO", "true"}}; });
    fixtures::edit(s, [&](nlohmann::json& db) {
        db.erase("14");
    });  // missing: reads as the default, unguessed
    EXPECT_EQ(s.guessed_keys(), std::vector<int>{12});
    EXPECT_EQ(s.count_guessed(), 1);
    EXPECT_EQ(s.count_guessed_in_level(1), 1);
    EXPECT_EQ(s.count_guessed_in_level(0), 0);
    EXPECT_EQ(s.count_guessed_in_level(34), 0);
    EXPECT_EQ(s.count_guessed_in_level(INT_MAX), 0);
}

TEST_F(RecordTest, ARecordWithFewPlayersWorks) {
    SaveSystem s = make(fixtures::record(3, 4));
    s.set_player_field(31, "INDOVINATO", "true");
    EXPECT_EQ(s.count_guessed(), 1);
    EXPECT_EQ(s.guessed_keys(), std::vector<int>{31});
    EXPECT_EQ(s.surname(10), "");
    EXPECT_EQ(s.lvl(10), 0);
    EXPECT_EQ(s.surname(40), "SURNAME40");
}

TEST(WholeNumber, CountsAreTruncatedAndClampedToTheIntRange) {
    struct Case {
        json value;
        std::optional<int> expected;
    } cases[] = {
        {80, 80},
        {80.0, 80},
        {json::parse("80.0"), 80},
        {80.9, 80},
        {0, 0},
        {-5, 0},
        {-0.5, 0},
        {-1e300, 0},
        {1e300, INT_MAX},
        {json::parse("18446744073709551615"), INT_MAX},
        {json::parse("-9223372036854775808"), 0},
        {static_cast<int64_t>(INT_MAX) + 1, INT_MAX},
        {INT_MAX, INT_MAX},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {"80", std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
        {json::array({80}), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progress::whole_number(c.value), c.expected) << c.value.dump();
    }
}

TEST_F(RecordTest, OddCoinsReadAsWholeNumbersOrAsTheDefault) {
    struct Case {
        json value;
        int expected;
    } cases[] = {{json::parse("80.0"), 80},
                 {std::numeric_limits<double>::infinity(), 100},
                 {"80", 100},
                 {false, 100},
                 {json::object(), 100},
                 {-20, 0},
                 {json::parse("1e12"), INT_MAX}};
    for (const Case& c : cases) {
        SaveSystem s = make();
        fixtures::edit(s, [&](nlohmann::json& db) { db["coins"] = c.value; });
        EXPECT_EQ(s.coins(), c.expected) << c.value.dump();
        EXPECT_EQ(std::to_string(s.coins()), std::to_string(c.expected));
    }
    SaveSystem s = make();
    fixtures::edit(s, [&](nlohmann::json& db) { db.erase("coins"); });
    EXPECT_EQ(s.coins(), 100);
}

TEST_F(RecordTest, AMemberMissingFromBothRecordsReadsAsEmptyOrZero) {
    json def = fixtures::record(1, 1);
    def.erase("coins");
    def.erase("ads");
    def["11"].erase("SURNAME");
    def["11"]["singole_comprate"] = "two";
    SaveSystem s = make(def);
    fixtures::edit(s, [&](nlohmann::json& db) { db["ads"] = 7; });
    EXPECT_EQ(s.coins(), 0);
    EXPECT_EQ(s.ads(), "");
    EXPECT_EQ(s.surname(11), "");
    EXPECT_EQ(s.letters_bought(11), 0);
    EXPECT_FALSE(s.is_guessed(200));
    EXPECT_EQ(s.url(-1), "");
}

TEST_F(RecordTest, OddPlayerFieldsReadAsTheDefaultPlayersFields) {
    SaveSystem s = make();
    fixtures::edit(s, [&](nlohmann::json& db) { db["20"]["SURNAME"] = 12; });
    fixtures::edit(s, [&](nlohmann::json& db) { db["20"]["NAME"] = nullptr; });
    fixtures::edit(s, [&](nlohmann::json& db) { db["20"]["ISO"] = json::array(); });
    fixtures::edit(s, [&](nlohmann::json& db) { db["20"]["LVL"] = "2"; });
    fixtures::edit(s, [&](nlohmann::json& db) { db["20"]["singole_comprate"] = 3.0; });
    fixtures::edit(s, [&](nlohmann::json& db) { db["21"] = json::array({1, 2}); });
    fixtures::edit(s, [&](nlohmann::json& db) { db.erase("22"); });
    fixtures::edit(s, [&](nlohmann::json& db) { db["23"] = json::object(); });

    EXPECT_EQ(s.surname(20), "SURNAME20");
    EXPECT_EQ(s.name(20), "NAME20");
    EXPECT_EQ(s.iso(20), "IT");
    EXPECT_EQ(s.lvl(20), 2);
    EXPECT_EQ(s.letters_bought(20), 3);
    for (int key : {21, 22, 23}) {
        EXPECT_EQ(s.surname(key), "SURNAME" + std::to_string(key));
        EXPECT_EQ(s.url(key), "https://en.wikipedia.org/wiki/Player_" + std::to_string(key));
        EXPECT_FALSE(s.is_guessed(key));
        EXPECT_FALSE(s.wrong_letters_removed(key));
        EXPECT_EQ(s.letters_bought(key), 0);
        EXPECT_EQ(s.lvl(key), 2);
    }
}

// A name no real player has (a crafted save) makes the player's content come from the
// default record, said once on the console; the player's progress stays the file's.
TEST_F(RecordTest, AnOddNameShowsTheDefaultEntryAndKeepsTheProgress) {
    struct Case {
        const char* what;
        const char* field;
        std::string value;
        bool odd;
    } cases[] = {
        {"a 100,000-letter surname", "SURNAME", std::string(100000, 'A'), true},
        {"an empty surname", "SURNAME", "", true},
        {"a surname with a control character", "SURNAME", "MES\x01SI", true},
        {"a surname with a line break", "SURNAME", "MES\nSI", true},
        {"a surname with a C1 control", "SURNAME", "MES\xc2\x85SI", true},
        {"65 code points", "SURNAME", std::string(65, 'B'), true},
        {"a first name of 200 letters", "NAME", std::string(200, 'N'), true},
        {"64 accented code points", "SURNAME",
         [] {
             std::string s;
             for (int i = 0; i < 64; ++i)
                 s += "\xc3\x89";  // É
             return s;
         }(),
         false},
        {"an empty first name", "NAME", "", false},
        {"a real surname", "SURNAME", "M\xc3\x9cLLER", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console.lines.clear();
        SaveSystem s = make(fixtures::record(1, 2));
        fixtures::edit(s, [&](json& db) {
            db["12"][c.field] = c.value;
            db["12"]["ISO"] = "FR";
            db["12"]["INDOVINATO"] = "true";
        });
        if (!c.odd) {
            EXPECT_EQ(c.field == std::string("SURNAME") ? s.surname(12) : s.name(12), c.value);
            EXPECT_EQ(s.iso(12), "FR");
            EXPECT_TRUE(console.lines.empty());
            continue;
        }
        EXPECT_EQ(s.surname(12), "SURNAME12");
        EXPECT_EQ(s.name(12), "NAME12");
        EXPECT_EQ(s.iso(12), "IT");
        EXPECT_EQ(s.lvl(12), 1);
        EXPECT_TRUE(s.is_guessed(12));
        ASSERT_EQ(console.lines.size(), 1u);
        EXPECT_EQ(console.lines[0].text,
                  "Player record 12 holds a name no player has; its built-in entry is shown "
                  "instead");
    }
}

TEST_F(RecordTest, AnEmptyNameIsKeptAsEmpty) {
    json def = fixtures::record(1, 1);
    def["15"]["NAME"] = "";
    SaveSystem s = make(def);
    EXPECT_EQ(s.name(15), "");
    EXPECT_EQ(s.surname(15), "SURNAME15");
}

TEST_F(RecordTest, ReadersSurviveARecordThatIsNotAnObject) {
    SaveSystem s = make();
    for (json odd : {json::array({1}), json(3), json(nullptr)}) {
        s.replace_record(odd);
        EXPECT_EQ(s.coins(), 100);
        EXPECT_EQ(s.surname(10), "SURNAME10");
        EXPECT_EQ(s.count_guessed(), 0);
        s.set_coins(90);
        EXPECT_EQ(s.coins(), 90);
    }
}

TEST_F(RecordTest, DbAndDbResetStayApart) {
    SaveSystem s = make();
    EXPECT_EQ(s.record(), s.default_record());
    for (int key = 10; key <= 339; ++key) {
        EXPECT_EQ(s.default_record()[std::to_string(key)]["LVL"], key / 10);
    }
    s.set_coins(70);
    s.set_locale("it");
    s.set_player_field(55, "INDOVINATO", "true");
    s.set_player_field(55, "singole_comprate", 2);
    fixtures::edit(s, [&](nlohmann::json& db) { db["56"]["VIAFALSE"] = "true"; });
    EXPECT_EQ(s.default_record(), fixtures::record());
    EXPECT_EQ(s.coins(), 70);
    EXPECT_EQ(s.locale(), "it");
    EXPECT_TRUE(s.is_guessed(55));
    EXPECT_EQ(s.letters_bought(55), 2);
    EXPECT_TRUE(s.wrong_letters_removed(56));
}

TEST_F(RecordTest, SettingAFieldCreatesAMissingPlayer) {
    SaveSystem s = make();
    fixtures::edit(s, [&](nlohmann::json& db) { db.erase("77"); });
    fixtures::edit(s, [&](nlohmann::json& db) { db["78"] = "broken"; });
    s.set_player_field(77, "INDOVINATO", "true");
    s.set_player_field(78, "VIAFALSE", "true");
    EXPECT_TRUE(s.is_guessed(77));
    EXPECT_TRUE(s.wrong_letters_removed(78));
    EXPECT_EQ(s.surname(77), "SURNAME77");
    // The player made anew holds the catalogue's facts and the one field set.
    json made = fixtures::player(7, 7);
    made.erase("VIAFALSE");
    made.erase("singole_comprate");
    made["INDOVINATO"] = "true";
    EXPECT_EQ(s.record()["77"], made);
}

}  // namespace

namespace {

// The save text must be exactly the library's compact text, with bad UTF-8 replaced.
TEST(RecordText, IsTheCompactJsonTextOfTheRecord) {
    json odd = {{"plain", "ABC xyz-09"},
                {"accents", "ÖZIL ĆORLUKA Ğ"},
                {"escapes", {"q\"", "b\\", "/", "\t", "\n", "\x01", "\x1f", "\x7f", " ~"}},
                {"bad utf8", std::string("a\xff\xc3(b\xe2\x82")},
                {"numbers", {0, -1, 80.0, 0.5, 1e300, -2.5e-7, INT64_MIN, UINT64_MAX}},
                {"literals", {true, false, nullptr}},
                {"nested", {{"a", json::array()}, {"b", json::object()}, {"", {{"x", 1}}}}},
                {std::string("key\xff"), 1},
                {"key \"quoted\"", 2}};
    for (const json& v : {odd, fixtures::all_guessed(fixtures::record()), json::object(),
                          json::array({1, "x", odd}), json("top"), json(3.25), json(nullptr)}) {
        EXPECT_EQ(progress::record_text(v), v.dump(-1, ' ', false, json::error_handler_t::replace));
    }
}

}  // namespace
