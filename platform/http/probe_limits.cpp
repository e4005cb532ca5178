#include "platform/http/probe_limits.h"

#include <cmath>
#include <optional>

namespace platform {

namespace {

// A positive number from the settings, or nothing.
std::optional<double> positive_number(const nlohmann::json& probe, const char* key) {
    auto it = probe.find(key);
    if (it == probe.end() || !it->is_number()) return std::nullopt;
    double v = it->get<double>();
    if (!std::isfinite(v) || v <= 0 || v > 1e9) return std::nullopt;
    return v;
}

}  // namespace

HttpLimits probe_limits(const nlohmann::json& settings) {
    HttpLimits limits;
    if (!settings.is_object()) return limits;
    auto probe = settings.find("probe");
    if (probe == settings.end() || !probe->is_object()) return limits;
    if (auto t = positive_number(*probe, "timeout_seconds"))
        limits.timeout_ms = std::lround(*t * 1000);
    // Zero redirects is a real choice (follow none), so it is accepted here.
    auto r = probe->find("max_redirects");
    if (r != probe->end() && r->is_number_integer() && r->get<long long>() >= 0 &&
        r->get<long long>() <= 100)
        limits.max_redirects = static_cast<long>(r->get<long long>());
    if (auto b = positive_number(*probe, "max_body_bytes"))
        limits.max_body_bytes = static_cast<size_t>(*b);
    return limits;
}

std::string web_probe_address(const nlohmann::json& settings) {
    if (!settings.is_object()) return {};
    auto web = settings.find("web");
    if (web == settings.end() || !web->is_object()) return {};
    auto a = web->find("probe_url");
    return a != web->end() && a->is_string() ? a->get<std::string>() : std::string();
}

}  // namespace platform
