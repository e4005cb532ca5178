#pragma once
// The app-wide services as a screen reaches them. The App owns every one of them and hands
// this bundle to each screen it builds, so no screen needs the App itself.

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/ui/screen.h"
#include "platform/ui/translator.h"
#include "progress/daily_store.h"
#include "progress/save_system.h"
#include "shell/announcements.h"
#include "shell/audio.h"
#include "shell/check_n_connection.h"
#include "shell/global.h"
#include "shell/locale.h"
#include "shell/options.h"
#include "shell/rules.h"

namespace shell {

struct Services {
    platform::Platform& platform;
    const Rules& rules;
    ui::Translator& translator;
    progress::SaveSystem& save_system;
    // The daily history, beside the save record and apart from it.
    progress::DailyStore& daily;
    Audio& audio;
    Locale& locale;
    Global& global;
    CheckNConnection& connection;
    // Screen switches (taking effect when the current handler returns) and the theme.
    ui::ScreenManager& screens;
    // The player's text size, less motion and relaxed time attack.
    Options& options;
    // Lines for a screen reader (the browser's live region).
    Announcements& announcements;

    void change_screen(const std::string& name) { screens.request(name); }
};

// Click, hide the named controls, show `Loading`, switch when the one-shot timer fires.
void delayed_switch(Services& services, ui::Screen& screen, const std::vector<std::string>& hide,
                    const std::string& target, double seconds);

}  // namespace shell
