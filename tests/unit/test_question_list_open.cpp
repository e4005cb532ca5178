// Opening random ten or time attack with fewer guessed players than the run needs goes back
// to the main menu instead of asking from a short list.

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/headless/headless.h"

namespace {

std::string opened_with(const std::string& screen, int guessed) {
    headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
    game::Game app(hp.platform);
    app.start();
    auto& save = app.save_system();
    for (int k = 200; k < 200 + guessed; ++k)
        save.set_player_field(k, "INDOVINATO", "true");
    save.save();
    app.change_screen(screen);
    app.frame();
    // A few seconds on, so that a clock left running would show itself.
    for (int i = 1; i <= 180; ++i) {
        hp.clock.set(i * 1000000LL / 60);
        app.frame();
    }
    return app.screen() ? app.screen()->name() : "";
}

TEST(ModesOpen, TooFewGuessedGoBackToTheMenu) {
    struct Case {
        const char* screen;
        int guessed;
        const char* lands_on;
    };
    const Case cases[] = {
        {"10Player", 0, "MainMenu"},     {"10Player", 9, "MainMenu"},
        {"10Player", 10, "10Player"},    {"TimeAttack", 0, "MainMenu"},
        {"TimeAttack", 1, "TimeAttack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " with " + std::to_string(c.guessed));
        EXPECT_EQ(opened_with(c.screen, c.guessed), c.lands_on);
    }
}

TEST(ModesOpen, ARunOfOneEndsByItsOwnRules) {
    // One guessed player: the only question is the last, so a pass ends the run at once.
    headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
    game::Game app(hp.platform);
    app.start();
    app.save_system().set_player_field(123, "INDOVINATO", "true");
    app.save_system().save();
    app.change_screen("TimeAttack");
    app.frame();
    ASSERT_EQ(app.screen()->name(), "TimeAttack");
    EXPECT_EQ(app.screen()->get("Img").image, "pg.zip:123.webp");
    ASSERT_TRUE(app.press(app.screen()->get("PassSx")));
    EXPECT_TRUE(app.screen()->get("Results").visible);
    EXPECT_EQ(app.shown_text(app.screen()->get("Percentage")), "0/1=0%");
}

}  // namespace
