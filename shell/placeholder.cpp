#include "shell/placeholder.h"

#include "shell/app.h"
#include "shell/connection_reactions.h"

namespace shell {

void Placeholder::open() {
    // Until the real menu exists, its stand-in answers the probe as the menu will.
    if (name() == "MainMenu") react_to_connection_as_menu(app_, *this);
    if (find("Back")) on_pressed("Back", [this] { app_.change_screen("MainMenu"); });
}

void Placeholder::key(const std::string& name) {
    if (name == "Escape" && find("Back")) app_.change_screen("MainMenu");
}

}  // namespace shell
