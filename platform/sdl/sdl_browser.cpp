#include "platform/sdl/sdl_browser.h"

#include <SDL.h>

namespace platform {

void SdlBrowser::open_url(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        console_.err(std::string("Cannot open the browser: ") + SDL_GetError());
}

}  // namespace platform
