#include "platform/web/web_platform.h"

#include <SDL.h>

#include <stdexcept>
#include <string_view>

namespace platform {

namespace {

// Published beside the page by tools/web/stage_assets.sh, so a new tab can show them: the
// terms in every language, as the stage listed them.
std::map<std::string, std::string> site_pages() {
    std::map<std::string, std::string> pages{{"assets/terms.html", "terms.html"}};
    constexpr std::string_view kFolder = "assets/";
    for (const std::string& asset : read_lazy_list(kWebPageList))
        if (asset.starts_with(kFolder)) pages[asset] = asset.substr(kFolder.size());
    return pages;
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
