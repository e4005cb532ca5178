#pragma once
// The probe's HTTP client: libcurl's multi interface, polled from the frame loop, no thread.

#include <cstddef>
#include <string>

#include "platform/services.h"

namespace platform {

struct HttpLimits {
    long timeout_ms = 10000;
    long max_redirects = 5;
    size_t max_body_bytes = 8192;
};

class CurlHttp : public Http {
public:
    explicit CurlHttp(HttpLimits limits = {});
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;
    bool start_get(const std::string& url) override;
    std::optional<HttpOutcome> poll() override;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace platform
