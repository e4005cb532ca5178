#include "shell/web.h"

#include <algorithm>
#include <cctype>

namespace shell {

namespace {

constexpr size_t kMaxLength = 2048;

// The length of an http:// or https:// scheme at the start, in any case; 0 for another.
size_t scheme_length(std::string_view url) {
    auto starts = [url](std::string_view scheme) {
        return url.size() >= scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (starts("https://")) return 8;
    if (starts("http://")) return 7;
    return 0;
}

}  // namespace

bool is_web_address(std::string_view url) {
    size_t host = scheme_length(url);
    if (host == 0 || url.size() <= host || url.size() > kMaxLength || url[host] == '/')
        return false;
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

void open_web_address(platform::Browser& browser, platform::Console& console,
                      const std::string& url) {
    if (is_web_address(url))
        browser.open_url(url);
    else
        console.err("Refused to open an address that is not http or https");
}

}  // namespace shell
