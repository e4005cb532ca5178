#pragma once
// Web addresses open in a new tab; anything but http/https is refused, as on the desktop.
// The new tab gets no handle on this one (noopener).

#include "platform/services.h"

namespace platform {

class WebBrowser : public Browser {
  public:
    explicit WebBrowser(Console& console) : console_(console) {}
    void open_url(const std::string& url) override;

  private:
    Console& console_;
};

}  // namespace platform
