#pragma once
// The game's random source: a Mersenne Twister seeded from the clock.

#include <random>

#include "platform/services.h"

namespace platform {

class ClockRandom : public Random {
  public:
    explicit ClockRandom(const Clock& clock);
    void seed(uint64_t value) override;
    void seed_from_clock() override;
    uint32_t below(uint32_t n) override;

  private:
    const Clock& clock_;
    std::mt19937_64 gen_;
};

}  // namespace platform
