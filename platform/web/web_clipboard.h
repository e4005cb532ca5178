#pragma once
// The browser's clipboard: a copy goes to navigator.clipboard (SDL's own stays in the page).

#include "platform/services.h"

namespace platform {

class WebClipboard : public Clipboard {
  public:
    void set_text(const std::string& text) override;
    // What was copied in this page: the browser's clipboard is read only asynchronously.
    std::string text() const override;
};

}  // namespace platform
