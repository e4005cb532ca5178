#include "platform/sdl/sdl_browser.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace platform {

bool is_http_address(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    size_t host;
    if (head.rfind("https://", 0) == 0)
        host = 8;
    else if (head.rfind("http://", 0) == 0)
        host = 7;
    else
        return false;
    bool clean = std::none_of(url.begin(), url.end(),
                              [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    return clean && url.size() > host && url[host] != '/';
}

void SdlBrowser::open_url(const std::string& url) {
    if (!is_http_address(url)) {
        console_.err("Refused to open an address that is not http or https");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
        console_.err(std::string("Cannot open the browser: ") + SDL_GetError());
}

}  // namespace platform
