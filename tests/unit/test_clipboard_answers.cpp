// A browser's clipboard and share sheet answer a frame or more after they are asked: the
// transfer panel's Paste waits for the read, and the daily's "Copied" shows only when the
// line really went onto the clipboard.

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/headless/headless.h"

namespace {

using platform::ShareEnd;

struct Game {
    Game() {
        app.start();
        app.press(*app.screen()->find("Ok"));
        app.frame();
    }
    ui::Control& get(const std::string& name) { return app.screen()->get(name); }
    // A press on the control the player sees by that name (results' Back, not the header's).
    void press(const std::string& parent, const std::string& name) {
        ASSERT_TRUE(app.press(*get(parent).find(name))) << parent << "/" << name;
    }
    void open_transfer() {
        press("Basso", "Options");
        ASSERT_TRUE(app.press(get("Transfer")));
    }
    void finish_daily() {
        ASSERT_TRUE(app.press(*app.screen()->find("Play")));
        ASSERT_TRUE(app.press(*app.screen()->find("Daily")));
        app.frame();
        ASSERT_EQ(app.screen()->name(), "Daily");
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(app.press(get("Pass")));
        ASSERT_TRUE(get("DailyResults").visible);
    }

    headless::HeadlessPlatform hp{QUIZ_SOURCE_DIR};
    game::Game app{hp.platform};
};

TEST(ClipboardAnswers, PasteFillsTheFieldWhenTheReadComes) {
    Game g;
    g.hp.clipboard.answers_later = true;
    g.hp.clipboard.content = "MW0G-ELSEWHERE";
    g.open_transfer();
    ui::Control& field = g.get("ImportField");
    ASSERT_TRUE(g.app.press(g.get("ImportPaste")));
    g.app.frame();
    EXPECT_EQ(field.text, "");
    g.hp.clipboard.answer();
    g.app.frame();
    EXPECT_EQ(field.text, "MW0G-ELSEWHERE");
    // Typed after it, the paste is not made again.
    g.app.press(field);
    g.app.text("X");
    g.app.frame();
    EXPECT_EQ(field.text, "MW0G-ELSEWHEREX");
}

TEST(ClipboardAnswers, AReadThatComesAfterThePanelClosedPastesNothing) {
    Game g;
    g.hp.clipboard.answers_later = true;
    g.hp.clipboard.content = "MW0G-LATE";
    g.open_transfer();
    ASSERT_TRUE(g.app.press(g.get("ImportPaste")));
    ASSERT_TRUE(g.app.press(g.get("TransferBack")));
    g.hp.clipboard.answer();
    g.app.frame();
    ASSERT_TRUE(g.app.press(g.get("Transfer")));
    g.app.frame();
    EXPECT_EQ(g.get("ImportField").text, "");
}

TEST(ClipboardAnswers, CopiedShowsOnlyWhenTheLineWentOntoTheClipboard) {
    struct Case {
        const char* why;
        bool sheet;
        ShareEnd answer;
        bool copied;
    };
    const Case cases[] = {
        {"no share sheet", false, ShareEnd::Copied, true},
        {"shared through the sheet", true, ShareEnd::Shared, false},
        {"sheet cancelled", true, ShareEnd::Nowhere, false},
        {"sheet could not, so copied", true, ShareEnd::Copied, true},
    };
    for (const Case& c : cases) {
        Game g;
        g.hp.clipboard.answers_later = true;
        g.hp.clipboard.share_sheet = c.sheet;
        g.hp.clipboard.sheet_answer = c.answer;
        g.finish_daily();
        ui::Control& copied = g.get("DailyCopied");
        ASSERT_TRUE(g.app.press(g.get("Share")));
        g.app.frame();
        if (c.sheet) {
            EXPECT_FALSE(copied.visible) << c.why << ": nothing before the sheet closes";
            ASSERT_EQ(g.hp.clipboard.sheet_texts.size(), 1u) << c.why;
            EXPECT_EQ(g.hp.clipboard.sheet_texts[0],
                      "Surname Quiz #1 2026-01-01: 0/5 \u274C\u274C\u274C\u274C\u274C")
                << c.why;
            g.hp.clipboard.answer();
            g.app.frame();
        }
        EXPECT_EQ(copied.visible, c.copied) << c.why;
    }
}

TEST(ClipboardAnswers, AnEarlierShareEndingLateIsNoNewsOfTheNextOne) {
    Game g;
    g.hp.clipboard.answers_later = true;
    g.hp.clipboard.share_sheet = true;
    g.hp.clipboard.sheet_answer = ShareEnd::Copied;
    g.finish_daily();
    ASSERT_TRUE(g.app.press(g.get("Share")));
    g.hp.clipboard.answer();  // ends while the player is elsewhere
    g.press("DailyResults", "Back");
    g.app.frame();
    ASSERT_TRUE(g.app.press(*g.app.screen()->find("Play")));
    ASSERT_TRUE(g.app.press(*g.app.screen()->find("Daily")));
    g.app.frame();
    g.hp.clipboard.sheet_answer = ShareEnd::Nowhere;
    ASSERT_TRUE(g.app.press(g.get("Share")));
    g.app.frame();
    EXPECT_FALSE(g.get("DailyCopied").visible);
    g.hp.clipboard.answer();
    g.app.frame();
    EXPECT_FALSE(g.get("DailyCopied").visible);
}

}  // namespace
