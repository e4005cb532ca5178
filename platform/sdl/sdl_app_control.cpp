#include "platform/sdl/sdl_app_control.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

std::vector<std::string> SdlAppControl::preferred_locales() const {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    for (SDL_Locale* l = list; l->language; ++l) {
        std::string code = l->language;
        if (l->country) code += std::string("-") + l->country;
        out.push_back(code);
    }
    SDL_free(list);
    return out;
}

namespace {

#ifndef __EMSCRIPTEN__
// "gtk-enable-animations = false" (or 0) in the [Settings] group turns animations off.
bool gtk_animations_off(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    bool off = false;
    while (std::getline(in, line)) {
        std::string kept;
        for (char c : line)
            if (c != ' ' && c != '\t' && c != '\r') kept += c;
        if (kept.rfind("gtk-enable-animations=", 0) == 0) {
            std::string v = kept.substr(22);
            off = v == "0" || v == "false" || v == "FALSE" || v == "False";
        }
    }
    return off;
}
#endif

}  // namespace

bool SdlAppControl::prefers_reduced_motion() const {
#ifdef __EMSCRIPTEN__
    return emscripten_run_script_int(
               "window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches "
               "? 1 : 0") != 0;
#else
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::string(home) + "/.config";
    return !config.empty() && gtk_animations_off(config + "/gtk-3.0/settings.ini");
#endif
}

}  // namespace platform
