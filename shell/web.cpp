#include "shell/web.h"

#include <algorithm>
#include <cctype>

namespace shell {

bool is_web_address(const std::string& url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    bool clean = std::none_of(url.begin(), url.end(),
                              [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    size_t host = url.find("//") + 2;
    return scheme && clean && url.size() > host && url.size() <= 2048;
}

void open_web_address(platform::Browser& browser, platform::Console& console,
                      const std::string& url) {
    if (is_web_address(url))
        browser.open_url(url);
    else
        console.err("Refused to open an address that is not http or https");
}

}  // namespace shell
