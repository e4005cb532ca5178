#include "shell/web.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/motion.h"
#include "platform/utf8_text.h"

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
    bool found = false;
    platform::utf8_text::for_each_piece(url, [&](const platform::utf8_text::Piece& p) {
        char32_t c = p.code_point;
        if (c <= 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == 0x2028 || c == 0x2029)
            found = true;
    });
    return found;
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

bool is_own_page(std::string_view page) {
    // Only the game's own pages: a page (.html) under assets/, by a plain relative path. Any
    // other asset (the catalogue, a save-like record, a picture) is no page to show.
    constexpr std::string_view kFolder = "assets/", kPage = ".html";
    if (!page.starts_with(kFolder) || !page.ends_with(kPage)) return false;
    if (page.size() <= kFolder.size() + kPage.size() || page.size() > 200) return false;
    if (page.find("..") != std::string_view::npos || page.find("//") != std::string_view::npos)
        return false;
    return std::all_of(page.begin(), page.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '/' || c == '-' || c == '_' || c == '.';
    });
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
    if (is_own_page(page)) {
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
