// The text field: the keyboard it takes and gives back, what typing, pasting and Backspace
// do to its text, and its limit. The QR code drawn beside it.

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/headless/headless.h"
#include "shell/qr_code.h"

namespace {

class TextField : public ::testing::Test {
  protected:
    void SetUp() override {
        app.start();
        app.press(*app.screen()->find("Ok"));
        app.frame();
        ASSERT_EQ(app.screen()->name(), "MainMenu");
        app.press(*app.screen()->get("Basso").find("Options"));
        app.press(*app.screen()->find("Transfer"));
        field = &app.screen()->get("ImportField");
    }

    headless::HeadlessPlatform hp{QUIZ_SOURCE_DIR};
    game::Game app{hp.platform};
    ui::Control* field = nullptr;
};

TEST_F(TextField, APressGivesItTheKeyboardAndAnotherPressTakesItAway) {
    EXPECT_FALSE(hp.text_input.active);
    app.text("AB");
    EXPECT_EQ(field->text, "");  // typed text goes nowhere without a focused field
    ASSERT_TRUE(app.press(*field));
    EXPECT_TRUE(hp.text_input.active);
    EXPECT_TRUE(field->focused);
    app.text("AB");
    app.press(app.screen()->get("ImportButton"));
    EXPECT_FALSE(hp.text_input.active);
    EXPECT_FALSE(field->focused);
    app.text("C");
    EXPECT_EQ(field->text, "AB");
}

TEST_F(TextField, TypingPastingAndBackspaceWorkOnWholeCharacters) {
    app.press(*field);
    app.text("ab\x01\x7f\tc");  // control characters are never taken
    EXPECT_EQ(field->text, "abc");
    app.text("\xC3\xA9\xE2\x9C\x85");  // é ✅
    app.key("Backspace");
    EXPECT_EQ(field->text, "abc\xC3\xA9");
    app.key("Backspace");
    EXPECT_EQ(field->text, "abc");
    hp.clipboard.content = "-XY\n";
    app.key("Paste");
    EXPECT_EQ(field->text, "abc-XY");
    // Letters go to the field, not to the menu.
    app.key("A");
    EXPECT_EQ(app.screen()->name(), "MainMenu");
    // Back first puts the keyboard away; the next one leaves the panel.
    app.key("Escape");
    EXPECT_FALSE(field->focused);
    EXPECT_TRUE(app.screen()->get("TransferPanel").visible);
    app.key("Escape");
    EXPECT_FALSE(app.screen()->get("TransferPanel").visible);
}

TEST_F(TextField, ItTakesNoMoreThanItsLimit) {
    ASSERT_GT(field->max_length, 0u);
    app.press(*field);
    hp.clipboard.content = std::string(field->max_length + 50, '7');
    app.key("Paste");
    app.text("8");
    EXPECT_EQ(field->text, std::string(field->max_length, '7'));
    app.press(app.screen()->get("ImportPaste"));
    EXPECT_EQ(field->text.size(), field->max_length);
}

TEST(QrCode, ModulesWithAQuietZoneAndTheFinderPatterns) {
    auto qr = shell::qr_modules("MW0G-T000-0750-4001-S810-0S00-000D-PZH9-NR");
    ASSERT_GE(qr.width, 21 + 8);
    ASSERT_EQ(qr.dark.size(), static_cast<size_t>(qr.width * qr.width));
    auto dark = [&](int x, int y) { return qr.dark[static_cast<size_t>(y * qr.width + x)] != 0; };
    for (int i = 0; i < qr.width; ++i) {
        EXPECT_FALSE(dark(i, 0) || dark(0, i) || dark(i, 3) || dark(3, i)) << i;
    }
    // The three corner squares: a dark ring of 7, a light ring, a dark 3 x 3 core.
    int far = qr.width - 4 - 7;
    for (auto [ox, oy] : {std::pair{4, 4}, std::pair{far, 4}, std::pair{4, far}}) {
        for (int k = 0; k < 7; ++k) {
            EXPECT_TRUE(dark(ox + k, oy) && dark(ox + k, oy + 6) && dark(ox, oy + k) &&
                        dark(ox + 6, oy + k));
        }
        EXPECT_FALSE(dark(ox + 1, oy + 1));
        EXPECT_TRUE(dark(ox + 3, oy + 3));
    }
}

}  // namespace
