// The time-attack clock's looks: its warning colour over the last ten seconds.

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/headless/headless.h"

namespace {

TEST(TimeAttackClock, TurnsToTheWarningColourForTheLastTenSeconds) {
    headless::HeadlessPlatform hp{QUIZ_SOURCE_DIR};
    game::Game app{hp.platform};
    app.start();
    auto& save = app.save_system();
    save.load();
    for (int key = 10; key < 100; ++key)
        save.set_player_field(key, "INDOVINATO", "true");
    save.save();
    app.change_screen("TimeAttack");
    app.frame();
    ui::Control& clock = app.screen()->get("CounterLabel");
    auto calm = clock.style.fg;
    auto tick_to = [&](int seconds_left) {
        while (clock.text != std::to_string(seconds_left)) {
            hp.clock.advance(1'000'000);
            app.frame();
        }
    };
    tick_to(11);
    EXPECT_EQ(clock.style.fg, calm);
    tick_to(10);
    EXPECT_NE(clock.style.fg, calm);
    tick_to(1);
    EXPECT_NE(clock.style.fg, calm);
}

}  // namespace
