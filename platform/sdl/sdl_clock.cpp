#include "platform/sdl/sdl_clock.h"

#include <SDL.h>

#include <chrono>

namespace platform {

SdlClock::SdlClock()
    : start_(SDL_GetPerformanceCounter()), frequency_(SDL_GetPerformanceFrequency()) {}

int64_t SdlClock::now_us() const {
    uint64_t ticks = SDL_GetPerformanceCounter() - start_;
    // Split to keep the multiplication from overflowing on long runs.
    uint64_t whole = ticks / frequency_, part = ticks % frequency_;
    return static_cast<int64_t>(whole * 1000000 + part * 1000000 / frequency_);
}

uint64_t SdlClock::seed_value() const {
    auto wall = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count()) ^
           SDL_GetPerformanceCounter();
}

}  // namespace platform
