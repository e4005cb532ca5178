#include "platform/web/web_browser.h"

#include <emscripten.h>

namespace platform {

void WebBrowser::open_url(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
}

}  // namespace platform
