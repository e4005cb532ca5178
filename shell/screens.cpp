// The one place where every screen of the game is known by name.

#include "modes/levels.h"
#include "modes/player.h"
#include "modes/single_lvl.h"
#include "shell/app.h"
#include "shell/main_menu.h"
#include "shell/no_connection.h"
#include "shell/placeholder.h"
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
    // Screens still to be built open as placeholders of their name.
    for (const char* name : {"10Player", "TimeAttack"})
        s.add(name,
              [&app, n = std::string(name)] { return std::make_unique<Placeholder>(app, n); });
}

}  // namespace shell
