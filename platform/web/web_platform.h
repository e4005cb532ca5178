#pragma once
// Every service of the browser build, owned in one place. What the desktop does the same
// way (clock, calendar, input, drawing, text, sound, languages) is platform/sdl's
// own code.

#include <string>

#include "platform/platform.h"
#include "platform/sdl/clock_random.h"
#include "platform/sdl/mixer_sound.h"
#include "platform/sdl/no_ads.h"
#include "platform/sdl/sdl_app_control.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/sdl/std_console.h"
#include "platform/sdl/ttf_fonts.h"
#include "platform/web/fetch_http.h"
#include "platform/web/web_assets.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_clipboard.h"
#include "platform/web/web_device_id.h"
#include "platform/web/web_files.h"
#include "platform/web/web_text_field.h"

namespace platform {

// The save folder, mounted on IDBFS by the page before the game starts.
inline constexpr const char* kWebSaveDir = "/save";
// The lazy assets' list, in the preloaded data (written by tools/web/stage_assets.sh).
inline constexpr const char* kWebLazyList = "/web/lazy.txt";
// The lazy assets fetched at low priority right after the first frame, one a line.
inline constexpr const char* kWebSoonList = "/web/soon.txt";
// The game's own pages published beside the page, one asset path a line.
inline constexpr const char* kWebPageList = "/web/pages.txt";

struct WebSdlSession {
    WebSdlSession();
    ~WebSdlSession();
    WebSdlSession(const WebSdlSession&) = delete;
    WebSdlSession& operator=(const WebSdlSession&) = delete;
};

struct WebPlatform {
    WebPlatform();

    WebSdlSession session;
    StdConsole console;
    SdlClock clock;
    ClockRandom random{clock};
    WebAssets assets;
    WebFiles files{kWebSaveDir};
    WebDeviceId device{files};
    MixerSound sound{assets, console};
    WebBrowser browser;
    // Its limits come from the App's settings once the game is built.
    FetchHttp http;
    NoAds ads;
    SdlAppControl control;
    TtfFonts fonts{assets};
    // Emscripten's localtime follows the browser's zone.
    SystemCalendar calendar;
    WebClipboard clipboard;
    WebTextInput text_input;
    Platform platform{clock, random, files,   device, assets,   sound,     browser,   console,
                      http,  ads,    control, fonts,  calendar, clipboard, text_input};
};

}  // namespace platform
