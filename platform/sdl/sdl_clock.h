#pragma once
// Frame and timer time from SDL's performance counter; the seed from wall time.

#include "platform/services.h"

namespace platform {

class SdlClock : public Clock {
  public:
    SdlClock();
    int64_t now_us() const override;
    uint64_t seed_value() const override;

  private:
    uint64_t start_;
    uint64_t frequency_;
};

}  // namespace platform
