#pragma once
// The one rule for web addresses from data, and the one way the game opens them.

#include <string>
#include <string_view>

#include "platform/services.h"

namespace shell {

// An http:// or https:// address (either case) with a host, no spaces or control bytes,
// and at most 2048 bytes.
bool is_web_address(std::string_view url);
// Opens the address, or refuses it with a console line.
void open_web_address(platform::Browser& browser, platform::Console& console,
                      const std::string& url);

}  // namespace shell
