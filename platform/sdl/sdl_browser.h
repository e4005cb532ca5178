#pragma once
// Opens web addresses in the system browser. Which addresses may open is the game's rule,
// checked before one reaches here.

#include "platform/services.h"

namespace platform {

class SdlBrowser : public Browser {
  public:
    explicit SdlBrowser(Console& console) : console_(console) {}
    void open_url(const std::string& url) override;

  private:
    Console& console_;
};

}  // namespace platform
