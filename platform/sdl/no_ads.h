#pragma once
// There is no ad network on this platform: the banner calls do nothing.

#include "platform/services.h"

namespace platform {

class NoAds : public Ads {
  public:
    void hide() override {}
    void load() override {}
    void fit() override {}
};

}  // namespace platform
