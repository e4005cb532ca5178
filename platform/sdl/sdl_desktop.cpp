#include "platform/sdl/sdl_desktop.h"

#include <SDL.h>

#include <ctime>

namespace platform {

WallTime SystemCalendar::wall_now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff follows the zone as it is now, daylight saving included.
    return {static_cast<int64_t>(now), static_cast<int32_t>(local.tm_gmtoff)};
}

void SdlClipboard::set_text(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

void SdlClipboard::share(const std::string& text) {
    shared_ = SDL_SetClipboardText(text.c_str()) == 0 ? ShareEnd::Copied : ShareEnd::Nowhere;
}

void SdlClipboard::copy(const std::string& text) {
    share(text);
}

std::string SdlClipboard::text() const {
    if (!SDL_HasClipboardText()) return {};
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

void SdlTextInput::start() {
    SDL_StartTextInput();
}

void SdlTextInput::stop() {
    // Desktop keeps text input on for the keyboard play; only a phone hides its keyboard.
    if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
}

}  // namespace platform
