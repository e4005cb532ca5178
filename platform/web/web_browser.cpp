#include "platform/web/web_browser.h"

#include <emscripten.h>

#include "platform/sdl/sdl_browser.h"

namespace platform {

void WebBrowser::open_url(const std::string& url) {
    if (!is_http_address(url)) {
        console_.err("Refused to open an address that is not http or https");
        return;
    }
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
}

}  // namespace platform
