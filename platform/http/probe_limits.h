#pragma once
// The probe's limits from the app settings, shared by the desktop's libcurl client and the
// browser's fetch.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

struct HttpLimits {
    long timeout_ms = 10000;
    long max_redirects = 5;
    size_t max_body_bytes = 1 << 20;  // real pages are tens of kilobytes
};

// The limits from the app settings' "probe" object; a missing or unusable value keeps
// its default.
HttpLimits probe_limits(const nlohmann::json& settings);

// The browser's own probe address, the settings' "web.probe_url"; empty when there is none.
std::string web_probe_address(const nlohmann::json& settings);

}  // namespace platform
