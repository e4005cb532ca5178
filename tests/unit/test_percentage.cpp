// The time-attack score: the rounding to hundredths in doubles and the text it is shown as.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "modes/time_attack.h"
#include "shell/rules.h"

namespace {

TEST(Percentage, ScoreTextOfEveryExample) {
    struct Case {
        int guessed, asked;
        const char* pct;
    };
    const Case cases[] = {
        {2, 3, "66.67"},    {8, 10, "80"},   {1, 8, "12.5"},  {0, 1, "0"},
        {23, 160, "14.37"},  // the quotient falls just below the half
        {1, 32, "3.13"},     // a half that goes up
        {63, 80, "78.75"},  {64, 80, "80"},  {5, 8, "62.5"},  {3, 3, "100"},
        {330, 330, "100"},  {1, 3, "33.33"}, {1, 330, "0.3"}, {329, 330, "99.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.guessed) + "/" + std::to_string(c.asked));
        EXPECT_EQ(modes::percentage_text(modes::percentage(c.guessed, c.asked)), c.pct);
        EXPECT_EQ(modes::score_text(c.guessed, c.asked),
                  std::to_string(c.guessed) + "/" + std::to_string(c.asked) + "=" + c.pct + "%");
    }
}

shell::Rules shipped_rules() {
    std::ifstream in(std::string(QUIZ_SOURCE_DIR) + "/assets/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    return shell::parse_rules(nlohmann::json::parse(text.str()), "assets/settings.json");
}

TEST(Percentage, TheShippedTargetMeansFourInFive) {
    // The game's own end check with the shipped rules, over every count that can occur, must
    // agree with "at least four of every five guessed".
    const auto rules = shipped_rules().time_attack;
    for (int asked = 1; asked <= 330; ++asked)
        for (int guessed = 0; guessed <= asked; ++guessed)
            ASSERT_EQ(modes::beats_the_game(rules, guessed, asked), 5 * guessed >= 4 * asked)
                << guessed << "/" << asked;
}

TEST(Percentage, TextHasNoTrailingZerosOrPointAndAtMostTwoDecimals) {
    for (int asked = 1; asked <= 330; ++asked)
        for (int guessed = 0; guessed <= asked; ++guessed) {
            std::string t = modes::percentage_text(modes::percentage(guessed, asked));
            auto dot = t.find('.');
            if (dot == std::string::npos) continue;
            ASSERT_LE(t.size() - dot - 1, 2u) << t;
            ASSERT_NE(t.back(), '0') << t;
            ASSERT_NE(t.back(), '.') << t;
        }
}

}  // namespace
