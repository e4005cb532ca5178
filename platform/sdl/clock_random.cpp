#include "platform/sdl/clock_random.h"

namespace platform {

ClockRandom::ClockRandom(const Clock& clock) : clock_(clock), gen_(clock.seed_value()) {}

void ClockRandom::seed(uint64_t value) {
    gen_.seed(value);
}

void ClockRandom::seed_from_clock() {
    gen_.seed(clock_.seed_value());
}

uint32_t ClockRandom::below(uint32_t n) {
    if (n == 0) return 0;
    return static_cast<uint32_t>(std::uniform_int_distribution<uint64_t>(0, n - 1)(gen_));
}

}  // namespace platform
