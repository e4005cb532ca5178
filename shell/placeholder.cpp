#include "shell/placeholder.h"

#include "shell/app.h"

namespace shell {

void Placeholder::open() {
    if (find("Back")) on_pressed("Back", [this] { app_.change_screen("MainMenu"); });
}

void Placeholder::key(const std::string& name) {
    if (name == "Escape" && find("Back")) app_.change_screen("MainMenu");
}

}  // namespace shell
