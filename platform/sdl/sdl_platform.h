#pragma once
// Every service of the SDL platform, owned in one place, and the Platform that App takes.

#include <memory>
#include <string>

#include "platform/files/disk_files.h"
#include "platform/http/curl_http.h"
#include "platform/platform.h"
#include "platform/sdl/clock_random.h"
#include "platform/sdl/machine_device_id.h"
#include "platform/sdl/mixer_sound.h"
#include "platform/sdl/no_ads.h"
#include "platform/sdl/physfs_assets.h"
#include "platform/sdl/sdl_app_control.h"
#include "platform/sdl/sdl_browser.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/sdl/std_console.h"
#include "platform/sdl/ttf_fonts.h"

namespace platform {

// SDL itself, up before the services and down after them.
struct SdlSession {
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// The per-user data directory: on Linux by the XDG rule, elsewhere SDL_GetPrefPath. It is
// made when the game first saves.
std::string user_data_dir();

struct SdlPlatform {
    // argv0 for PhysicsFS; search: where the program's assets may lie.
    SdlPlatform(const char* argv0, const AssetSearch& search);

    SdlSession session;
    StdConsole console;
    SdlClock clock;
    ClockRandom random{clock};
    PhysfsAssets assets;
    MachineDeviceId device;
    DiskFiles files;
    MixerSound sound{assets, console};
    SdlBrowser browser{console};
    CurlHttp http;
    NoAds ads;
    SdlAppControl control;
    TtfFonts fonts{assets};
    SystemCalendar calendar;
    SdlClipboard clipboard;
    SdlTextInput text_input;
    Platform platform{clock, random, files,   device, assets,   sound,     browser,   console,
                      http,  ads,    control, fonts,  calendar, clipboard, text_input};
};

}  // namespace platform
