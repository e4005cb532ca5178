#pragma once
// The one rule for web addresses from data, and the one way the game opens them.

#include <string>
#include <string_view>

#include "platform/services.h"
#include "platform/ui/screen.h"

namespace shell {

// An http:// or https:// address (either case) with a host, no spaces or control bytes,
// and at most 2048 bytes.
bool is_web_address(std::string_view url);
// Opens the address, or refuses it with a console line; true when it went to the browser.
bool open_web_address(platform::Browser& browser, platform::Console& console,
                      const std::string& url);
// A page of the game's own: an .html asset under assets/ by a plain relative path.
bool is_own_page(std::string_view page);
// The game's own page `page` (an asset such as assets/terms.html) where this build has it as
// a file the browser can show, else the web address `url`.
bool open_page(platform::Browser& browser, platform::Console& console,
               const platform::Assets& assets, const std::string& page, const std::string& url);
// The page of the language in use for one of the game's own pages: assets/terms.<code>.html
// for assets/terms.html, where this build can show it, else the page itself.
std::string page_in_language(const platform::Assets& assets, const std::string& page,
                             const std::string& language);
// The short "opening in your browser" note of a screen whose layout has one.
void show_browser_note(ui::Screen& screen);

}  // namespace shell
