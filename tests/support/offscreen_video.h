#pragma once
// SDL's offscreen video driver and its software renderer for as long as this lives, then
// whatever the environment had before: windows a test can draw into without a display.

#include <SDL.h>

#include <optional>
#include <string>

namespace fixtures {

class OffscreenVideo {
  public:
    OffscreenVideo() {
        const char* was = SDL_getenv("SDL_VIDEODRIVER");
        driver_was_ = was ? std::optional<std::string>(was) : std::nullopt;
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL's own renderer: a GL driver keeps blocks the leak checker would count.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    ~OffscreenVideo() {
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        SDL_setenv("SDL_VIDEODRIVER", driver_was_ ? driver_was_->c_str() : "", 1);
    }
    OffscreenVideo(const OffscreenVideo&) = delete;
    OffscreenVideo& operator=(const OffscreenVideo&) = delete;

  private:
    std::optional<std::string> driver_was_;
};

}  // namespace fixtures
