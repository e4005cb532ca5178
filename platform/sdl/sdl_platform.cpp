#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace platform {

SdlSession::SdlSession() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
}

SdlSession::~SdlSession() {
    SDL_Quit();
}

std::string user_data_dir() {
    char* path = SDL_GetPrefPath("", "surname-quiz");
    if (!path)
        throw std::runtime_error(std::string("no per-user data directory: ") + SDL_GetError());
    std::string dir(path);
    SDL_free(path);
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

HttpLimits http_limits(const Assets& assets) {
    auto text = assets.read("assets/settings.json");
    auto settings = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
    return probe_limits(settings.is_object() ? settings : nlohmann::json::object());
}

SdlPlatform::SdlPlatform(const char* argv0, const AssetSearch& search)
    : assets(argv0, find_asset_root(search)), files(user_data_dir()), http(http_limits(assets)) {}

}  // namespace platform
