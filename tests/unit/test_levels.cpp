// The level map's counts, checks and locks over whole ranges of guessed totals, where the
// layout's geometry matters, and the level screen without its portrait pack.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "headless_app.h"

namespace {

// A started app with the players 10 .. 10 + guessed - 1 marked guessed.
struct Game : fixtures::HeadlessApp {
    explicit Game(int guessed, const std::string& root = QUIZ_SOURCE_DIR) : HeadlessApp(root) {
        guess(10, 9 + guessed);
    }
    void step() { frame(); }
};

struct MapCase {
    int guessed;
};

class LevelMapTotals : public testing::TestWithParam<MapCase> {};

// Every level of both pages, worked out from the rule itself: players guessed in key order
// fill level 1 first, level z opens at a total of 10 * (z - 2).
TEST_P(LevelMapTotals, EveryLevelShowsItsCountCheckOrLock) {
    const int total = GetParam().guessed;
    Game g(total);
    g.open("Levels");
    ASSERT_EQ(g.app.screen()->name(), "Levels");
    for (int z = 1; z <= 33; ++z) {
        SCOPED_TRACE("level " + std::to_string(z));
        ui::Control& page = g.get(z <= 15 ? "Gruppo1" : "Gruppo2");
        ui::Control* button = page.find(std::to_string(z));
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->parent(), &page);
        int count = std::clamp(total - 10 * (z - 1), 0, 10);
        int threshold = z <= 2 ? 0 : 10 * (z - 2);
        ui::Control* label = g.find("Label" + std::to_string(z));
        if (threshold > total) {
            EXPECT_TRUE(button->disabled);
            EXPECT_EQ(button->text, "");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text, "- " + std::to_string(threshold - total));
            EXPECT_NE(g.find("Lock" + std::to_string(z)), nullptr);
        } else if (count == 10) {
            EXPECT_FALSE(button->disabled);
            EXPECT_EQ(button->text, "");
            EXPECT_EQ(button->image, "assets/pics/check.webp");
            EXPECT_EQ(label, nullptr);
            ui::Control* number = g.find("Number" + std::to_string(z));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->text, std::to_string(z));
            EXPECT_EQ(number->parent(), button);
        } else {
            EXPECT_FALSE(button->disabled);
            EXPECT_EQ(button->text, std::to_string(z));
            EXPECT_EQ(button->image, "");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text, std::to_string(count) + "/10");
            EXPECT_EQ(g.find("Lock" + std::to_string(z)), nullptr);
        }
    }
}

TEST(LevelMap, APressOnALockedLevelShowsWhatItWaitsForAndOpensNothing) {
    Game g(0);
    g.open("Levels");
    ui::Control& locked = g.get("3");
    EXPECT_FALSE(g.app.press(locked));
    g.step();
    EXPECT_EQ(g.app.screen()->name(), "Levels");
    EXPECT_FALSE(g.get("Loading").visible);
    EXPECT_EQ(g.get("Lock3").motion.kind, ui::Motion::Shake);
    EXPECT_EQ(g.get("Label3").motion.kind, ui::Motion::Pulse);
    EXPECT_EQ(g.get("Lock4").motion.kind, ui::Motion::None);
    for (int i = 0; i < 60; ++i)
        g.step();
    EXPECT_EQ(g.get("Lock3").motion.kind, ui::Motion::None);
    EXPECT_FLOAT_EQ(g.get("Lock3").nudge.x, 0);
}

TEST(LevelMap, BothPagesPlaceTheirGridAlike) {
    Game g(0);
    g.open("Levels");
    g.app.layout_now();
    ui::Rect first = g.get("1").rect;
    g.app.press(g.get("Page2dx"));
    g.app.layout_now();
    ui::Rect sixteenth = g.get("16").rect;
    EXPECT_FLOAT_EQ(first.x, sixteenth.x);
    EXPECT_FLOAT_EQ(first.y, sixteenth.y);
}

INSTANTIATE_TEST_SUITE_P(Totals, LevelMapTotals,
                         testing::Values(MapCase{0}, MapCase{1}, MapCase{9}, MapCase{10},
                                         MapCase{11}, MapCase{139}, MapCase{140}, MapCase{309},
                                         MapCase{310}, MapCase{330}),
                         [](const auto& info) {
                             return "total" + std::to_string(info.param.guessed);
                         });

// Each page holds exactly its level buttons, in order, and nothing else.
TEST(LevelMap, PagesHoldOnlyTheirLevelButtons) {
    Game g(0);
    g.open("Levels");
    for (auto [page, first, last] : {std::tuple{"Gruppo1", 1, 15}, std::tuple{"Gruppo2", 16, 33}}) {
        SCOPED_TRACE(page);
        auto& kids = g.get(page).children();
        ASSERT_EQ(kids.size(), static_cast<size_t>(last - first + 1));
        for (int z = first; z <= last; ++z) {
            EXPECT_EQ(kids[z - first]->name, std::to_string(z));
            EXPECT_EQ(kids[z - first]->kind, ui::Kind::Button);
        }
    }
}

// The count label sits on its button's bottom centre, in the fixed face, at least 90 x 60,
// open or locked.
TEST(LevelMap, CountLabelsSitAtTheBottomCentreOfTheirButtons) {
    Game g(25);
    g.open("Levels");
    for (int z : {3, 4, 5, 15}) {
        SCOPED_TRACE("level " + std::to_string(z));
        ui::Control& label = g.get("Label" + std::to_string(z));
        ui::Control& button = *label.parent();
        EXPECT_EQ(button.name, std::to_string(z));
        EXPECT_EQ(label.place, ui::Place::BottomCenter);
        ASSERT_NE(label.font, nullptr);
        EXPECT_EQ(label.font->file, "assets/fonts/arial.ttf");
        EXPECT_EQ(label.font->size, 35);
        EXPECT_GE(label.rect.w, 90);
        EXPECT_GE(label.rect.h, 60);
        EXPECT_NEAR(label.rect.x + label.rect.w / 2, button.rect.x + button.rect.w / 2, 0.5);
        EXPECT_GE(label.rect.y + label.rect.h, button.rect.y + button.rect.h);
        EXPECT_FALSE(label.translate);
    }
    EXPECT_EQ(g.get("Label3").text, "5/10");
    EXPECT_EQ(g.get("Label5").text, "- 5");
}

// The language font of the menu never reaches the count labels.
TEST(LevelMap, CountFontStaysWhateverTheLanguage) {
    Game g(0);
    g.app.save_system().set_locale("ar");
    g.app.locale().apply_saved_language();
    g.open("Levels");
    for (int z : {1, 2, 3, 33}) {
        ui::Control& label = g.get("Label" + std::to_string(z));
        EXPECT_EQ(label.font->file, "assets/fonts/arial.ttf");
        EXPECT_EQ(label.font->size, 35);
    }
}

// Without the portrait pack every portrait is empty and a press still leads to the puzzle.
TEST(LevelScreen, MissingPackLeavesPortraitsEmptyAndButtonsWorking) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("quiz-nopack-" + std::to_string(::getpid()));
    fs::create_directories(root / "assets");
    for (auto& entry : fs::directory_iterator(fs::path(QUIZ_SOURCE_DIR) / "assets"))
        if (entry.path().filename() != "pg.zip")
            fs::create_symlink(entry.path(), root / "assets" / entry.path().filename());
    {
        Game g(3, root.string());
        g.app.global().chosen_level = 1;
        g.open("SingleLvl");
        ASSERT_EQ(g.app.screen()->name(), "SingleLvl");
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(g.get(std::to_string(i)).image, "") << i;
        EXPECT_EQ(g.get("Stats").text, "3/10");
        EXPECT_TRUE(g.app.press(g.get("4")));
        EXPECT_EQ(g.app.global().chosen_index, 4);
        for (int i = 0; i < 120 && g.app.screen()->name() == "SingleLvl"; ++i)
            g.step();
        EXPECT_EQ(g.app.screen()->name(), "Player");
    }
    fs::remove_all(root);
}

}  // namespace
