#pragma once
// The probe on the browser's fetch, never blocking: the request runs in the page and the
// frame loop polls for its end. A cross-origin address answers an opaque (no-cors)
// response, which is enough to learn that it is reachable. A network failure is a connect
// failure; a time-out ends as Other, which gives no event.

#include <string>

#include "platform/http/probe_limits.h"
#include "platform/services.h"

namespace platform {

class FetchHttp : public Http {
  public:
    // The App's limits, as on the desktop (only the time limit applies: the browser follows
    // redirects and reads no body of an opaque response). Take effect from the next request.
    void set_limits(const HttpLimits& limits) { timeout_ms_ = limits.timeout_ms; }
    // When not empty, fetched in place of the game's probe address; a scheme-relative one
    // ("//host/") takes the page's own scheme, since a page served over https may not fetch
    // plain http.
    void set_address(std::string address) { address_ = std::move(address); }
    bool start_get(const std::string& url) override;
    std::optional<HttpOutcome> poll() override;

  private:
    long timeout_ms_ = HttpLimits{}.timeout_ms;
    std::string address_;
    int pending_ = 0;  // the page's id of the request in flight, 0 when none
};

}  // namespace platform
