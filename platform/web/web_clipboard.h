#pragma once
// The browser's clipboard and share sheet (Module.quizClipboard in pre.js): a copy goes to
// navigator.clipboard, a read comes from it where the player allows, a share goes to the
// share sheet where the browser has one. SDL's own clipboard keeps what was copied in the page.

#include "platform/services.h"

namespace platform {

class WebClipboard : public Clipboard {
  public:
    void set_text(const std::string& text) override;
    // What was copied in this page: the browser's clipboard is read only asynchronously.
    std::string text() const override;
    void request_text() override;
    std::optional<std::string> take_text() override;
    void share(const std::string& text) override;
    void copy(const std::string& text) override;
    std::optional<ShareEnd> take_share_end() override;
};

}  // namespace platform
