#pragma once
// Reading what the game ships under assets/: a file that cannot be read or parsed stops the
// start with one line naming the file and what is wrong with it.

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services.h"

namespace shell {

struct ShippedDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The shipped file's text; throws ShippedDataError when it is missing or unreadable.
std::string read_shipped_text(platform::Assets& assets, const std::string& path);
// The shipped file as a JSON object; throws ShippedDataError naming the fault.
nlohmann::json read_shipped_object(platform::Assets& assets, const std::string& path);

}  // namespace shell
