#pragma once
// Web addresses open in a new tab, which gets no handle on this one (noopener). Which
// addresses may open is the game's rule, checked before one reaches here.

#include "platform/services.h"

namespace platform {

class WebBrowser : public Browser {
  public:
    void open_url(const std::string& url) override;
    std::string page_address() const override;
    bool in_web_page() const override { return true; }
    bool prompt_install() override;
};

}  // namespace platform
