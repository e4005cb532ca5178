// The board as a keyboard player and a hint buyer meet it: plain keys spell accented
// surnames, and a bought letter never takes the wrong board's colours.

#include <gtest/gtest.h>

#include <algorithm>

#include "headless_app.h"
#include "modes/player.h"

namespace {

struct BoardFixture : ::testing::Test, fixtures::HeadlessApp {
    void SetUp() override { app.save_system().load(); }
    void open(int key, const std::string& surname, uint64_t seed) {
        app.save_system().set_player_field(key, "SURNAME", surname);
        app.save_system().save();
        hp.random.seed(seed);
        app.global().chosen_level = key / 10;
        app.global().chosen_index = key % 10;
        app.change_screen("Player");
        app.frame();
    }
    puzzle::Board& board() { return dynamic_cast<modes::Player&>(*app.screen()).board(); }
};

// Both ends of the plain alphabet fold: A reaches Á, Z reaches Ž.
TEST_F(BoardFixture, PlainKeysSpellAnAccentedSurname) {
    struct Case {
        const char* surname;
        const char* keys;  // what a keyboard without accents types
        const char* fold;  // the plain letters that stand for an accented one
    } cases[] = {
        {"DŽEKO", "DZEKO", "Z"},
        {"KAKÁ", "KAKA", "A"},
        {"SUÁREZ", "SUAREZ", "A"},
        {"MÜLLER", "MULLER", "U"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surname);
        // A seed whose four decoys hold no letter that the fold needs, so no plain decoy tile
        // is pressed before the accented one.
        uint64_t seed = 1;
        for (;; ++seed) {
            ASSERT_LT(seed, 200u);
            open(10, c.surname, seed);
            const auto& pool = board().pool();
            auto chars = puzzle::characters(c.surname);
            bool clean = true;
            // The decoys are the pool less the surname's own characters.
            std::vector<std::string> rest = pool;
            for (const auto& ch : chars)
                rest.erase(std::find(rest.begin(), rest.end(), ch));
            for (const auto& d : rest)
                clean = clean && d != c.fold;
            if (clean) break;
        }
        for (const char* k = c.keys; *k; ++k)
            app.key(std::string(1, *k));
        EXPECT_FALSE(board().shows_wrong());
        EXPECT_TRUE(get("ContRisolto").is_visible_in_tree());
        EXPECT_EQ(app.save_system().is_guessed(10), true);
        app.save_system().set_player_field(10, "INDOVINATO", "false");
    }
}

// A letter bought with the reveal hint is right by definition: a full wrong board marks the
// other slots and leaves the bought one as it was.
TEST_F(BoardFixture, ABoughtLetterKeepsItsLookOnAWrongBoard) {
    app.save_system().set_coins(1000);
    open(10, "ALBA", 1);  // pool at seed 1: A D L D A A L B
    app.press(get("MettiUna"));
    ui::Control& bought = get("ButtonU0");
    ASSERT_TRUE(bought.disabled);
    ASSERT_EQ(bought.text, "A");
    ui::Style bought_look = bought.style;
    ui::Style open_look = get("ButtonU1").style;
    for (const char* key : {"D", "L", "B"})
        app.key(key);
    ASSERT_TRUE(board().shows_wrong());
    EXPECT_NE(get("ButtonU1").style.bg, open_look.bg);
    EXPECT_EQ(bought.style.bg, bought_look.bg);
    EXPECT_EQ(bought.style.fg, bought_look.fg);
    EXPECT_EQ(bought.style.border, bought_look.border);
    // Taking a letter back clears the wrong look and still leaves the bought one alone.
    app.key("Backspace");
    EXPECT_FALSE(board().shows_wrong());
    EXPECT_EQ(get("ButtonU1").style.bg, open_look.bg);
    EXPECT_EQ(bought.style.bg, bought_look.bg);
    EXPECT_TRUE(bought.disabled);
}

}  // namespace
