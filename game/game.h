#pragma once
// The composition root: the App with every screen of the game registered. The program, the
// tests, the scenario runner and the bench all run this, and nothing below includes it.

#include "platform/platform.h"
#include "shell/app.h"
#include "shell/shipped_data.h"

namespace game {

// Every screen of the game, registered by name on the app's screen manager.
void register_screens(shell::App& app);

class Game : public shell::App {
  public:
    explicit Game(platform::Platform& platform) : shell::App(platform) { register_screens(*this); }
};

}  // namespace game
