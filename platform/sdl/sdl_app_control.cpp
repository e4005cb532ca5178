#include "platform/sdl/sdl_app_control.h"

#include <SDL.h>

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

}  // namespace platform
