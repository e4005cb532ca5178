#include "shell/splash.h"

#include "shell/services.h"
#include "shell/web.h"

namespace shell {

void Splash::open() {
    get("FirstRun").visible = false;
    on_pressed("Terms", [this] { _on_Terms_pressed(); });
    on_pressed("Ok", [this] { _on_Ok_pressed(); });

    auto& save = services_.save_system;
    if (save.file_exists()) {
        save.load();
        services_.locale.apply_saved_language();
        timers()
            .create(setting_number("delay", 1.5), true, [this] { _on_Timer_timeout(); })
            .start();
    } else {
        get("FirstRun").visible = true;
    }
}

void Splash::_on_Terms_pressed() {
    const auto& assets = services_.platform.assets;
    std::string page =
        page_in_language(assets, setting_text("terms_page", ""), services_.translator.language());
    if (open_page(services_.platform.browser, services_.platform.console, assets, page,
                  setting_text("terms_url", "")))
        show_browser_note(*this);
}

void Splash::_on_Ok_pressed() {
    services_.save_system.load();
    services_.locale.apply_saved_language();
    services_.change_screen("MainMenu");
}

void Splash::_on_Timer_timeout() {
    services_.change_screen("MainMenu");
}

}  // namespace shell
