#pragma once
// Opening web addresses from data: only http and https ever reach the browser.

#include <string>

#include "platform/services.h"

namespace shell {

bool is_web_address(const std::string& url);
// Opens the address, or refuses it with a console line.
void open_web_address(platform::Browser& browser, platform::Console& console,
                      const std::string& url);

}  // namespace shell
