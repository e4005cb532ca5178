// The one place where every screen of the game is known by name.

#include "modes/levels.h"
#include "modes/player.h"
#include "modes/random_ten.h"
#include "modes/single_lvl.h"
#include "modes/time_attack.h"
#include "shell/app.h"
#include "shell/main_menu.h"
#include "shell/no_connection.h"
#include "shell/splash.h"

namespace shell {

void register_screens(App& app) {
    auto& s = app.screens();
    s.add("Splash", [&app] { return std::make_unique<Splash>(app); });
    s.add("MainMenu", [&app] { return std::make_unique<MainMenu>(app); });
    s.add("Levels", [&app] { return std::make_unique<modes::Levels>(app); });
    s.add("SingleLvl", [&app] { return std::make_unique<modes::SingleLvl>(app); });
    s.add("Player", [&app] { return std::make_unique<modes::Player>(app); });
    s.add("NoConnection", [&app] { return std::make_unique<NoConnection>(app); });
    s.add("10Player", [&app] { return std::make_unique<modes::RandomTen>(app); });
    s.add("TimeAttack", [&app] { return std::make_unique<modes::TimeAttack>(app); });
}

}  // namespace shell
