#pragma once
// The whole game on the headless platform with the shipped assets: started, a manual clock,
// frames at 60 Hz, and players marked guessed as a run of play would leave them.

#include <cstdint>
#include <string>

#include "game/game.h"
#include "platform/headless/headless.h"

namespace fixtures {

struct HeadlessApp {
    explicit HeadlessApp(const std::string& asset_root = QUIZ_SOURCE_DIR)
        : hp(asset_root), app(hp.platform) {
        app.start();
    }

    // Marks the players first..last (keys, both included) guessed and saves.
    void guess(int first, int last) {
        auto& save = app.save_system();
        for (int key = first; key <= last; ++key)
            save.mark_guessed(key);
        save.save();
    }
    // Switches to the screen and runs one frame.
    void open(const std::string& screen) {
        app.change_screen(screen);
        frame();
    }
    void frame() {
        hp.clock.advance(kFrameUs);
        app.frame();
    }
    // Frames at 60 Hz for the given time.
    void run(double seconds) {
        for (int64_t left = static_cast<int64_t>(seconds * 1e6); left > 0; left -= kFrameUs)
            frame();
    }
    ui::Control& get(const std::string& name) { return app.screen()->get(name); }
    ui::Control* find(const std::string& name) { return app.screen()->find(name); }
    std::string screen() { return app.screen() ? app.screen()->name() : ""; }

    static constexpr int64_t kFrameUs = 1'000'000 / 60;
    headless::HeadlessPlatform hp;
    game::Game app;
};

}  // namespace fixtures
