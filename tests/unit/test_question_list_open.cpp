// Opening random ten or time attack with fewer guessed players than the run needs goes back
// to the main menu instead of asking from a short list.

#include <gtest/gtest.h>

#include "headless_app.h"

namespace {

std::string opened_with(const std::string& screen, int guessed) {
    fixtures::HeadlessApp t;
    t.guess(200, 199 + guessed);
    t.open(screen);
    // A few seconds on, so that a clock left running would show itself.
    t.run(3);
    return t.screen();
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
    fixtures::HeadlessApp t;
    t.guess(123, 123);
    t.open("TimeAttack");
    auto& app = t.app;
    ASSERT_EQ(app.screen()->name(), "TimeAttack");
    EXPECT_EQ(app.screen()->get("Img").image, "pg.zip:123.webp");
    ASSERT_TRUE(app.press(app.screen()->get("PassSx")));
    EXPECT_TRUE(app.screen()->get("Results").visible);
    EXPECT_EQ(app.shown_text(app.screen()->get("Percentage")), "0/1=0%");
}

}  // namespace
