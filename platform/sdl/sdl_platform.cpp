#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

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
#if defined(__linux__) && !defined(__ANDROID__)
    // The XDG rule itself: SDL would take an empty or relative XDG_DATA_HOME as it stands,
    // and gives up when the folder cannot be made; the game then plays on with a notice.
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return xdg_data_dir(std::getenv("XDG_DATA_HOME"), home, "surname-quiz");
#else
    char* path = SDL_GetPrefPath("", "surname-quiz");
    if (!path)
        throw std::runtime_error(std::string("no per-user data directory: ") + SDL_GetError());
    std::string dir(path);
    SDL_free(path);
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
#endif
}

SdlPlatform::SdlPlatform(const char* argv0, const AssetSearch& search)
    : assets(argv0, find_asset_root(search)), files(user_data_dir()) {}

}  // namespace platform
