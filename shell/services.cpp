#include "shell/services.h"

namespace shell {

void delayed_switch(Services& services, ui::Screen& screen, const std::vector<std::string>& hide,
                    const std::string& target, double seconds) {
    services.audio.play(effect::ButtonInterfacePressed);
    for (auto& name : hide)
        screen.get(name).visible = false;
    screen.get("Loading").visible = true;
    screen.timers()
        .create(seconds, true, [&services, target] { services.change_screen(target); })
        .start();
}

}  // namespace shell
