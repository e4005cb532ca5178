// The letter board, its hints and the level puzzle screen on the headless app: invariants
// under long runs of presses, the decoy draw, and what each hint writes to disk.

#include <gtest/gtest.h>

#include <set>

#include "headless_app.h"
#include "modes/player.h"
#include "platform/headless/headless.h"
#include "progress/save_store.h"

namespace {

using nlohmann::json;

TEST(Characters, OneEntryPerCodePoint) {
    struct Case {
        const char* text;
        std::vector<std::string> chars;
    };
    const Case cases[] = {
        {"MESSI", {"M", "E", "S", "S", "I"}},
        {"MÜLLER", {"M", "Ü", "L", "L", "E", "R"}},
        {"VAN DIJK", {"V", "A", "N", " ", "D", "I", "J", "K"}},
        {"ÇAĞLAR", {"Ç", "A", "Ğ", "L", "A", "R"}},
        {"N'GOLO-K", {"N", "'", "G", "O", "L", "O", "-", "K"}},
        {"", {}},
        // A broken sequence keeps its bytes, one character each.
        {"A\xC3", {"A", "\xC3"}},
        {"\xE2\x82Z", {"\xE2", "\x82", "Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(puzzle::characters(c.text), c.chars);
    }
}

// The app on the headless platform with a saved record, opened on one player.
struct PlayerFixture : ::testing::Test, fixtures::HeadlessApp {
    void SetUp() override {
        app.save_system().load();  // the first run's file
    }
    void open(int key, uint64_t seed = 1) {
        app.save_system().save();
        hp.random.seed(seed);
        app.global().chosen_level = key / 10;
        app.global().chosen_index = key % 10;
        app.change_screen("Player");
        app.frame();
    }
    void set(int key, const std::string& field, json value) {
        app.save_system().set_player_field(key, field, std::move(value));
    }
    modes::Player& player() { return dynamic_cast<modes::Player&>(*app.screen()); }
    json on_disk() {
        progress::SaveStore store(hp.files, hp.device, progress::SaveSystem::kFileName);
        return store.read().value;
    }
    int effects(const std::string& name) const {
        return static_cast<int>(std::count(hp.sound.started.begin(), hp.sound.started.end(), name));
    }
};

TEST_F(PlayerFixture, DecoysAreFourCapitalsAToZAndThePoolHoldsTheSurname) {
    set(10, "SURNAME", "ÉÖ ÑŁ-Ş");
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 80; ++seed) {
        open(10, seed);
        auto& b = player().board();
        // The pool less the surname's characters leaves the decoys.
        auto pool = b.pool();
        auto surname = puzzle::characters(b.surname());
        ASSERT_EQ(surname.size(), 7u);
        std::sort(pool.begin(), pool.end());
        std::sort(surname.begin(), surname.end());
        std::vector<std::string> decoys;
        std::set_difference(pool.begin(), pool.end(), surname.begin(), surname.end(),
                            std::back_inserter(decoys));
        ASSERT_EQ(pool.size(), 11u);
        ASSERT_EQ(decoys.size(), 4u);
        for (auto& d : decoys) {
            ASSERT_EQ(d.size(), 1u);
            ASSERT_TRUE(d[0] >= 'A' && d[0] <= 'Z') << d;
            seen.insert(d);
        }
        for (int n = 0; n < 11; ++n)
            ASSERT_EQ(b.tile(n)->text, b.pool()[n]);
        ASSERT_EQ(b.tile(11), nullptr);
        ASSERT_EQ(b.slot(6)->text, "");
        ASSERT_EQ(b.slot(7), nullptr);
    }
    // Every letter can be drawn.
    EXPECT_EQ(seen.size(), 26u);
}

// The board's promises after any press: filled count, tile looks, slot locks, grid visibility.
void expect_invariants(modes::Player& p, ui::Control& grid, ui::Control& remove,
                       ui::Control& reveal) {
    auto& b = p.board();
    int filled = 0;
    std::set<std::string> placed;
    for (int k = 0; k < b.length(); ++k) {
        const auto* e = b.slot_content(k);
        ASSERT_NE(e, nullptr) << k;
        if (!e->tile.empty()) {
            ++filled;
            placed.insert(e->tile);
            ASSERT_EQ(b.filled().at(k), e->letter);
            ASSERT_EQ(b.slot(k)->text, e->letter);
        } else {
            ASSERT_EQ(b.filled().count(k), 0u);
            ASSERT_EQ(b.slot(k)->text, "");
            ASSERT_FALSE(b.slot(k)->disabled);
        }
    }
    ASSERT_EQ(static_cast<int>(b.filled().size()), filled);
    for (int n = 0; ui::Control* t = b.tile(n); ++n) {
        if (placed.count(t->name)) {
            ASSERT_TRUE(!t->visible || (t->flat && t->disabled && t->text.empty())) << t->name;
        } else {
            ASSERT_TRUE(t->visible && !t->flat && !t->disabled && !t->text.empty()) << t->name;
        }
    }
    bool full = filled == b.length();
    ASSERT_EQ(grid.visible, !full);
    ASSERT_EQ(remove.visible, !full);
    ASSERT_EQ(reveal.visible, !full);
}

TEST_F(PlayerFixture, InvariantsHoldOverLongRunsOfPresses) {
    set(10, "SURNAME", "DE LA CRUZ");
    app.save_system().set_coins(100000);
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        set(10, "INDOVINATO", "false");
        set(10, "VIAFALSE", "false");
        set(10, "singole_comprate", 0);
        open(10, seed);
        auto& p = player();
        int solved_before = effects("InGameIndovinato");
        headless::SeededRandom pick(seed * 7919);
        int hints = 0;
        for (int step = 0; step < 400 && !get("ContRisolto").visible; ++step) {
            uint32_t what = pick.below(100);
            ui::Control* target = nullptr;
            if (what < 2)
                target = &get("MettiUna");
            else if (what < 3)
                target = &get("TogliSbagliate");
            else if (what < 60)
                target = p.board().tile(static_cast<int>(pick.below(14)));
            else
                target = p.board().slot(static_cast<int>(pick.below(10)));
            if (!target) continue;
            bool hint = target->name == "MettiUna" || target->name == "TogliSbagliate";
            if (app.press(*target) && hint) ++hints;
            ASSERT_NO_FATAL_FAILURE(
                expect_invariants(p, get("GridSotto"), get("TogliSbagliate"), get("MettiUna")));
        }
        // A solve happens once, and only with every slot right.
        int solves = effects("InGameIndovinato") - solved_before - hints;
        if (get("ContRisolto").visible) {
            EXPECT_EQ(solves, 1);
            EXPECT_TRUE(p.board().answer_is_right());
            EXPECT_EQ(on_disk()["10"]["INDOVINATO"], "true");
        } else {
            EXPECT_EQ(solves, 0);
        }
    }
}

// What the hint presses write: one save each, with every field it changed.
TEST_F(PlayerFixture, EachHintIsOneSaveHoldingCoinsAndTheHint) {
    set(10, "SURNAME", "ABC");
    open(10);
    int writes = hp.files.writes;
    app.press(get("TogliSbagliate"));
    EXPECT_EQ(hp.files.writes, writes + 1);
    json d = on_disk();
    EXPECT_EQ(d["coins"], 80);
    EXPECT_EQ(d["10"]["VIAFALSE"], "true");

    app.press(get("MettiUna"));
    EXPECT_EQ(hp.files.writes, writes + 2);
    d = on_disk();
    EXPECT_EQ(d["coins"], 70);
    EXPECT_EQ(d["10"]["singole_comprate"], 1);

    app.press(get("MettiUna"));
    // The last reveal saves coins, count and guess together.
    app.press(get("MettiUna"));
    EXPECT_EQ(hp.files.writes, writes + 4);
    d = on_disk();
    EXPECT_EQ(d["coins"], 50);
    EXPECT_EQ(d["10"]["singole_comprate"], 3);
    EXPECT_EQ(d["10"]["INDOVINATO"], "true");
}

TEST_F(PlayerFixture, AFailedSaveKeepsTheHintInMemoryAndTheFileWhole) {
    set(10, "SURNAME", "ABCD");
    open(10);
    hp.files.fail_with = platform::FileProblem::Full;
    app.press(get("MettiUna"));
    EXPECT_EQ(get("CoinLabel").text, "90");
    EXPECT_EQ(get("ButtonU0").text, "A");
    hp.files.fail_with = platform::FileProblem::None;
    json d = on_disk();
    EXPECT_EQ(d["coins"], 100);
    EXPECT_EQ(d["10"]["singole_comprate"], 0);
}

// A record whose reveals already cover the surname (or more) but that is not marked guessed.
TEST_F(PlayerFixture, ARecordRevealedToTheEndOpensSolved) {
    for (int count : {3, 4, 1000}) {
        SCOPED_TRACE(count);
        set(10, "SURNAME", "ABC");
        set(10, "INDOVINATO", "false");
        set(10, "singole_comprate", count);
        open(10);
        EXPECT_TRUE(get("ContRisolto").visible);
        EXPECT_FALSE(get("ContSotto").visible);
        EXPECT_EQ(on_disk()["10"]["INDOVINATO"], "true");
        EXPECT_EQ(on_disk()["coins"], 100);
    }
}

TEST_F(PlayerFixture, ASelectionThatNamesNoPlayerOpensWithoutACrash) {
    for (auto [lvl, index] :
         std::vector<std::pair<int, int>>{{0, -1}, {34, 1}, {2, -1}, {2, 12}, {0, 3}}) {
        app.global().chosen_level = lvl;
        app.global().chosen_index = index;
        app.change_screen("Player");
        app.frame();
        ASSERT_EQ(app.screen()->name(), "Player");
        EXPECT_EQ(get("Img").image, "");
        EXPECT_EQ(find("ButtonU0"), nullptr);
    }
}

TEST_F(PlayerFixture, KeyboardPressesTheLowestNumberedPressableTile) {
    set(10, "SURNAME", "ALBA");  // pool at seed 1: A D L D A A L B
    open(10);
    auto& p = player();
    app.key("A");
    EXPECT_EQ(get("ButtonD0").text, "");
    app.key("A");
    EXPECT_EQ(get("ButtonD4").text, "");
    EXPECT_EQ(get("ButtonU1").text, "A");
    app.key("Backspace");
    EXPECT_EQ(get("ButtonD4").text, "A");
    EXPECT_EQ(get("ButtonU1").text, "");
    // A letter without a tile, and a lower-case letter, press nothing.
    int before = static_cast<int>(hp.sound.started.size());
    app.key("Z");
    app.key("l");
    EXPECT_EQ(static_cast<int>(hp.sound.started.size()), before);
    EXPECT_EQ(p.board().filled().size(), 1u);
}

TEST_F(PlayerFixture, APlainLetterKeyPressesAnAccentedTileOnlyWhenNoPlainOneIsLeft) {
    set(10, "SURNAME", "ÉE");
    open(10);
    std::string plain, accented;  // the tile names, by letter
    for (int n = 0; n < 6; ++n) {
        const std::string& text = get("ButtonD" + std::to_string(n)).text;
        if (text == "É") accented = "ButtonD" + std::to_string(n);
    }
    ASSERT_FALSE(accented.empty());
    // Every plain E (the surname's own and any decoy) goes before the É.
    int plain_es = 0;
    for (int n = 0; n < 6; ++n)
        plain_es += get("ButtonD" + std::to_string(n)).text == "E";
    for (int i = 0; i < plain_es; ++i) {
        app.key("E");
        EXPECT_EQ(get(accented).text, "É");
    }
    app.key("E");
    EXPECT_EQ(get(accented).text, "");
}

TEST_F(PlayerFixture, ATakenBackLetterLooksLikeEveryOtherTileAndSlot) {
    set(10, "SURNAME", "ALBA");
    open(10);
    ui::Control& tile = get("ButtonD1");
    ASSERT_TRUE(app.press(tile));
    ui::Control& slot = get("ButtonU0");
    ASSERT_TRUE(app.press(slot));
    EXPECT_FALSE(tile.pressed);
    EXPECT_FALSE(slot.pressed);
    EXPECT_FALSE(tile.disabled);
    // Again, so a look that only flips with each press would show here.
    ASSERT_TRUE(app.press(tile));
    ASSERT_TRUE(app.press(slot));
    EXPECT_FALSE(tile.pressed);
    EXPECT_FALSE(slot.pressed);
}

TEST_F(PlayerFixture, AFullWrongBoardShowsItselfUntilALetterIsTakenBack) {
    set(10, "SURNAME", "ALBA");  // pool at seed 1: A D L D A A L B
    open(10);
    auto& board = player().board();
    ui::Style plain = get("ButtonU0").style;
    for (const char* key : {"D", "L", "B", "A"})
        app.key(key);
    app.frame();
    ASSERT_EQ(board.filled().size(), 4u);
    EXPECT_TRUE(board.shows_wrong());
    EXPECT_TRUE(get("WrongHint").is_visible_in_tree());
    EXPECT_NE(get("ButtonU0").style.bg, plain.bg);
    EXPECT_EQ(get("GridSopra").motion.kind, ui::Motion::Shake);
    // Nothing but the tile press's own effect plays for it.
    EXPECT_EQ(hp.sound.started.back(), "InGameLetteraMessa");

    app.key("Backspace");
    EXPECT_FALSE(board.shows_wrong());
    EXPECT_FALSE(get("WrongHint").is_visible_in_tree());
    EXPECT_EQ(get("ButtonU0").style.bg, plain.bg);
    EXPECT_EQ(get("ButtonU0").style.border, plain.border);
    hp.clock.advance(1'000'000);
    app.frame();
    EXPECT_EQ(get("GridSopra").motion.kind, ui::Motion::None);
    EXPECT_FLOAT_EQ(get("GridSopra").nudge.x, 0);

    // The right answer is solved at once and shows no error.
    app.key("Backspace");
    app.key("Backspace");
    app.key("Backspace");
    for (const char* key : {"A", "L", "B", "A"})
        app.key(key);
    EXPECT_FALSE(board.shows_wrong());
    EXPECT_TRUE(get("ContRisolto").is_visible_in_tree());
}

TEST_F(PlayerFixture, NothingAboveTheBoardMovesWhenItFillsOrIsSolved) {
    set(10, "SURNAME", "ALBA");
    set(11, "NAME", "");
    open(10);
    app.layout_now();
    float portrait = get("Img").rect.y, name = get("Name").rect.y, slots = get("GridSopra").rect.y;
    for (const char* key : {"D", "L", "B", "A"})
        app.key(key);
    app.layout_now();
    EXPECT_FLOAT_EQ(get("Img").rect.y, portrait);
    EXPECT_FLOAT_EQ(get("GridSopra").rect.y, slots);
    for (int i = 0; i < 4; ++i)
        app.key("Backspace");
    for (const char* key : {"A", "L", "B", "A"})
        app.key(key);
    app.layout_now();
    EXPECT_FLOAT_EQ(get("Img").rect.y, portrait);
    // A player without a first name keeps the name's room.
    open(11);
    app.layout_now();
    EXPECT_FLOAT_EQ(get("Img").rect.y, portrait);
    EXPECT_FLOAT_EQ(get("Name").rect.y, name);
}

TEST_F(PlayerFixture, AHintTheBalanceCannotPayForSaysSoAndBuysNothing) {
    struct Case {
        int coins;
        bool remove_short, reveal_short;
    };
    for (auto c : {Case{9, true, true}, Case{10, true, false}, Case{19, true, false},
                   Case{20, false, false}}) {
        SCOPED_TRACE(c.coins);
        app.save_system().set_coins(c.coins);
        open(10);
        ui::Control& remove = get("TogliSbagliate");
        ui::Control& reveal = get("MettiUna");
        auto open_remove = remove.style.fg, open_reveal = reveal.style.fg;
        app.save_system().set_coins(100);
        app.frame();
        auto rich_remove = remove.style.fg, rich_reveal = reveal.style.fg;
        app.save_system().set_coins(c.coins);
        app.frame();
        EXPECT_EQ(remove.style.fg != rich_remove, c.remove_short);
        EXPECT_EQ(reveal.style.fg != rich_reveal, c.reveal_short);
        EXPECT_EQ(remove.style.fg, open_remove);
        EXPECT_EQ(reveal.style.fg, open_reveal);
    }
    // A refused press spends nothing, changes nothing and pulses the balance once.
    app.save_system().set_coins(9);
    open(10);
    app.press(get("MettiUna"));
    EXPECT_EQ(app.save_system().coins(), 9);
    EXPECT_EQ(player().board().filled().size(), 0u);
    ui::Control& coins = get("CoinLabel");
    EXPECT_EQ(coins.motion.kind, ui::Motion::Pulse);
    hp.clock.advance(250'000);
    app.frame();
    EXPECT_GT(coins.zoom, 1.0f);
    hp.clock.advance(1'000'000);
    app.frame();
    EXPECT_FLOAT_EQ(coins.zoom, 1.0f);
    EXPECT_EQ(coins.motion.kind, ui::Motion::None);
}

}  // namespace
