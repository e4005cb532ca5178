// The one place where every screen of the game is known by name.

#include "game/game.h"
#include "modes/daily.h"
#include "modes/levels.h"
#include "modes/player.h"
#include "modes/random_ten.h"
#include "modes/single_lvl.h"
#include "modes/time_attack.h"
#include "shell/main_menu.h"
#include "shell/no_connection.h"
#include "shell/splash.h"

namespace game {

void register_screens(shell::App& app) {
    auto& s = app.screens();
    shell::Services& services = app.services();
    s.add("Splash", [&services] { return std::make_unique<shell::Splash>(services); });
    s.add("MainMenu", [&services] { return std::make_unique<shell::MainMenu>(services); });
    s.add("Levels", [&services] { return std::make_unique<modes::Levels>(services); });
    s.add("SingleLvl", [&services] { return std::make_unique<modes::SingleLvl>(services); });
    s.add("Player", [&services] { return std::make_unique<modes::Player>(services); });
    s.add("NoConnection", [&services] { return std::make_unique<shell::NoConnection>(services); });
    s.add("10Player", [&services] { return std::make_unique<modes::RandomTen>(services); });
    s.add("TimeAttack", [&services] { return std::make_unique<modes::TimeAttack>(services); });
    s.add("Daily", [&services] { return std::make_unique<modes::Daily>(services); });
}

}  // namespace game
