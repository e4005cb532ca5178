#include "shell/splash.h"

#include "shell/app.h"
#include "shell/web.h"

namespace shell {

void Splash::open() {
    get("FirstRun").visible = false;
    on_pressed("Terms", [this] { _on_Terms_pressed(); });
    on_pressed("Ok", [this] { _on_Ok_pressed(); });

    auto& save = app_.save_system();
    if (save.file_exists()) {
        save.load();
        app_.locale().apply_saved_language();
        timers()
            .create(setting_number("delay", 1.5), true, [this] { _on_Timer_timeout(); })
            .start();
    } else {
        get("FirstRun").visible = true;
    }
}

void Splash::_on_Terms_pressed() {
    open_web_address(app_.platform.browser, app_.platform.console, setting_text("terms_url", ""));
}

void Splash::_on_Ok_pressed() {
    app_.save_system().load();
    app_.locale().apply_saved_language();
    app_.change_screen("MainMenu");
}

void Splash::_on_Timer_timeout() {
    app_.change_screen("MainMenu");
}

}  // namespace shell
