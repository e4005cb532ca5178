#pragma once
// The browser has no machine identifier: a random 256-bit one is made on the first run and
// kept beside the save in the browser's storage, so the save reads back only in this
// browser profile.

#include <string>

#include "platform/services.h"

namespace platform {

class WebDeviceId : public DeviceId {
  public:
    // files: the save folder; the identifier is read from, or first written to, `device-id`.
    explicit WebDeviceId(Files& files);
    std::string device_id() const override { return id_; }

  private:
    std::string id_;
};

// 64 lower-case hex digits, the only form an identifier file is trusted in.
bool valid_device_id(const std::string& text);

}  // namespace platform
