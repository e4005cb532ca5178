// SDL's finger events as the game takes them: a tap presses once, on release; a second
// finger that comes before the first lifts makes a pinch, and the first finger presses
// nothing.

// Built only where the unit tests link the SDL platform (QUIZ_TESTS_WITH_SDL).
#ifdef QUIZ_TESTS_WITH_SDL

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_input.h"
#include "headless_app.h"
#include "offscreen_video.h"
#include "platform/sdl/input.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/ttf_fonts.h"

namespace {

enum class Finger { Down, Move, Up };

// A finger event on the Play button (on) or far from any button (off); may_start false as
// while the screen waits for a file under its loading cover.
struct Touch {
    Finger what;
    SDL_FingerID id;
    bool on = true;
    bool may_start = true;
};

class SdlFingers : public ::testing::Test {
  protected:
    void SetUp() override { video_.emplace(); }
    void TearDown() override { video_.reset(); }
    std::optional<fixtures::OffscreenVideo> video_;
};

// How many times Play was pressed after the touches, each case on a fresh main menu.
int plays_pressed(const std::vector<Touch>& touches) {
    fixtures::HeadlessApp t;
    t.app.press(t.get("Ok"));
    t.frame();
    EXPECT_EQ(t.screen(), "MainMenu");
    int pressed = 0;
    ui::Control& play = *t.get("Basso").find("Play");
    auto was = play.on_pressed;
    play.on_pressed = [&pressed] { ++pressed; };
    platform::TtfFonts fonts(t.hp.platform.assets);
    // Half the canvas, as the desktop window opens: no letterbox.
    platform::Renderer renderer(t.hp.platform.assets, fonts, {1080, 1920}, ui::Theme{},
                                platform::WindowOptions{540, 960, "test", nullptr});
    app::AppInput sink(t.app);
    platform::Input input(renderer, sink);
    for (const Touch& touch : touches) {
        SDL_Event e{};
        e.type = touch.what == Finger::Down ? SDL_FINGERDOWN
                 : touch.what == Finger::Up ? SDL_FINGERUP
                                            : SDL_FINGERMOTION;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = touch.id;
        float x = touch.on ? play.rect.x + play.rect.w / 2 : 540;
        float y = touch.on ? play.rect.y + play.rect.h / 2 : 40;
        e.tfinger.x = x / 1080;
        e.tfinger.y = y / 1920;
        input.handle(e, touch.may_start);
    }
    t.frame();
    play.on_pressed = was;
    return pressed;
}

TEST_F(SdlFingers, OnlyAFingerAloneOnTheScreenPresses) {
    const Touch down1{Finger::Down, 1}, up1{Finger::Up, 1};
    const Touch down2{Finger::Down, 2, false}, up2{Finger::Up, 2, false};
    struct Case {
        const char* what;
        std::vector<Touch> touches;
        int pressed;
    } cases[] = {
        {"one tap", {down1, up1}, 1},
        {"one tap that moves a little", {down1, {Finger::Move, 1}, up1}, 1},
        {"a second finger before the first lifts, the first lifts first",
         {down1, down2, up1, up2},
         0},
        {"a second finger before the first lifts, the second lifts first",
         {down1, down2, up2, up1},
         0},
        {"a second finger on the button too", {down1, {Finger::Down, 2}, up1, {Finger::Up, 2}}, 0},
        {"a second finger after the first lifted is a tap of its own",
         {down1, up1, {Finger::Down, 2}, {Finger::Up, 2}},
         2},
        {"a finger landing again while the pinch's other finger stays",
         {down1, down2, up1, down1, up1, up2},
         0},
        {"a tap once the pinch's fingers are all up", {down1, down2, up1, up2, down1, up1}, 1},
        {"the second finger lifting again ends no press of the first", {down2, up2, down1, up1}, 1},
        {"a lift of a finger never seen going down", {up2, down1, up1}, 1},
        {"a finger held back presses nothing", {{Finger::Down, 1, true, false}, up1}, 0},
        {"a finger held back still makes the next one a pinch",
         {{Finger::Down, 2, false, false}, down1, up1, up2},
         0},
        {"a press begun before the hold goes on", {down1, {Finger::Up, 1, true, false}}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plays_pressed(c.touches), c.pressed) << c.what;
}

}  // namespace

#endif  // QUIZ_TESTS_WITH_SDL
