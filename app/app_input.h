// What the window's input becomes in the game: shared by the desktop and the browser mains.
#pragma once

#include <string>

#include "platform/sdl/input.h"
#include "shell/app.h"

namespace app {

class AppInput : public platform::InputSink {
  public:
    explicit AppInput(shell::App& app) : app_(app) {}
    void pointer_down(float x, float y) override { app_.pointer_down(x, y); }
    void pointer_move(float x, float y) override { app_.pointer_move(x, y); }
    void pointer_up(float x, float y) override { app_.pointer_up(x, y); }
    void pointer_cancel() override { app_.pointer_cancel(); }
    void key(const std::string& name) override { app_.key(name); }
    // Into a text field that has the keyboard; otherwise letters press tiles.
    void text(const char* utf8) override {
        if (app_.typing()) {
            app_.text(utf8);
            return;
        }
        // The space bar arrives as the key "Space" too, which presses or types it once.
        for (auto& k : platform::letter_keys(utf8))
            if (k != " ") app_.key(k);
    }

  private:
    shell::App& app_;
};

}  // namespace app
