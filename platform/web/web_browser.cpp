#include "platform/web/web_browser.h"

#include <emscripten.h>

#include "platform/web/js_text.h"

// The page without its query or fragment: what a friend opens to play too.
EM_JS(void, web_page_address, (), { Module.quizStash = location.origin + location.pathname; });

// pre.js keeps the browser's install offer (beforeinstallprompt); it can be shown once.
EM_JS(int, web_prompt_install, (), {
    var offer = Module.quizInstallOffer;
    if (!offer) return 0;
    Module.quizInstallOffer = null;
    offer.prompt();
    return 1;
});

namespace platform {

std::string WebBrowser::page_address() const {
    web_page_address();
    return take_js_stash();
}

bool WebBrowser::prompt_install() {
    return web_prompt_install() != 0;
}

void WebBrowser::open_url(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
}

}  // namespace platform
