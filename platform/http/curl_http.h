#pragma once
// The probe's HTTP client: libcurl's multi interface, polled from the frame loop, no thread.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/http/probe_limits.h"
#include "platform/services.h"

namespace platform {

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
