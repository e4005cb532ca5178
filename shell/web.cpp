#include "shell/web.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/motion.h"

namespace shell {

namespace {

constexpr size_t kMaxLength = 2048;
constexpr double kBrowserNoteSeconds = 1.8;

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

// C0 controls, space and DEL; C1 controls (U+0080..U+009F, NEL among them) and the line and
// paragraph separators U+2028 and U+2029 in their UTF-8 form: a browser or a shell between
// may read any of them as the end of the address.
bool has_control_or_line_break(std::string_view url) {
    for (size_t i = 0; i < url.size(); ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        auto next = [&](size_t k) {
            return i + k < url.size() ? static_cast<unsigned char>(url[i + k]) : 0;
        };
        if (c <= 0x20 || c == 0x7f) return true;
        if (c == 0xc2 && next(1) >= 0x80 && next(1) <= 0x9f) return true;
        if (c == 0xe2 && next(1) == 0x80 && (next(2) == 0xa8 || next(2) == 0xa9)) return true;
    }
    return false;
}

// "user:password@" before the host makes an address show one site and open another.
bool has_user_info(std::string_view url, size_t host) {
    std::string_view authority = url.substr(host);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    return authority.find('@') != std::string_view::npos;
}

}  // namespace

bool is_web_address(std::string_view url) {
    size_t host = scheme_length(url);
    if (host == 0 || url.size() <= host || url.size() > kMaxLength || url[host] == '/')
        return false;
    return !has_control_or_line_break(url) && !has_user_info(url, host);
}

bool open_web_address(platform::Browser& browser, platform::Console& console,
                      const std::string& url) {
    if (is_web_address(url)) {
        browser.open_url(url);
        return true;
    }
    console.err("Refused to open an address that is not http or https");
    return false;
}

std::string page_in_language(const platform::Assets& assets, const std::string& page,
                             const std::string& language) {
    size_t dot = page.rfind('.');
    bool plain = !language.empty() && std::all_of(language.begin(), language.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c));
    });
    if (dot == std::string::npos || !plain || language == "en") return page;
    std::string translated = page.substr(0, dot) + "." + language + page.substr(dot);
    return assets.file_url(translated) ? translated : page;
}

bool open_page(platform::Browser& browser, platform::Console& console,
               const platform::Assets& assets, const std::string& page, const std::string& url) {
    // Only the game's own pages: a relative path under assets/ that names a real asset.
    bool own = page.rfind("assets/", 0) == 0 && page.find("..") == std::string::npos;
    if (own) {
        if (auto file = assets.file_url(page)) {
            browser.open_url(*file);
            return true;
        }
    }
    return open_web_address(browser, console, url);
}

void show_browser_note(ui::Screen& screen) {
    if (ui::Control* note = screen.find("BrowserNote"))
        ui::play(*note, ui::Motion::Rise, screen.timers().now(), kBrowserNoteSeconds);
}

}  // namespace shell
