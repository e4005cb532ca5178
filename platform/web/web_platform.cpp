#include "platform/web/web_platform.h"

#include <SDL.h>

#include <stdexcept>

namespace platform {

namespace {

// Published beside the page by tools/web/stage_assets.sh, so a new tab can show them.
std::map<std::string, std::string> site_pages() {
    return {{"assets/terms.html", "terms.html"}};
}

}  // namespace

WebSdlSession::WebSdlSession() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
}

WebSdlSession::~WebSdlSession() {
    SDL_Quit();
}

WebPlatform::WebPlatform() : assets(read_lazy_list(kWebLazyList), site_pages()) {}

}  // namespace platform
