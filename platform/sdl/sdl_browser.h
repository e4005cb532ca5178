#pragma once
// Opens web addresses in the system browser; anything but http/https is refused.

#include "platform/services.h"

namespace platform {

class SdlBrowser : public Browser {
  public:
    explicit SdlBrowser(Console& console) : console_(console) {}
    void open_url(const std::string& url) override;

  private:
    Console& console_;
};

// True for an http:// or https:// address with a host and no spaces or control bytes.
bool is_http_address(const std::string& url);

}  // namespace platform
