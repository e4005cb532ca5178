#pragma once
// The probe's HTTP client: libcurl's multi interface, polled from the frame loop, no thread.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services.h"

namespace platform {

struct HttpLimits {
    long timeout_ms = 10000;
    long max_redirects = 5;
    size_t max_body_bytes = 1 << 20;  // real pages are tens of kilobytes
};

// The limits from the app settings' "probe" object; a missing or unusable value keeps
// its default.
HttpLimits probe_limits(const nlohmann::json& settings);

class CurlHttp : public Http {
  public:
    explicit CurlHttp(HttpLimits limits = {});
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;
    // Takes effect from the next request on.
    void set_limits(const HttpLimits& limits);
    bool start_get(const std::string& url) override;
    std::optional<HttpOutcome> poll() override;

  private:
    struct Impl;
    Impl* impl_;
};

}  // namespace platform
