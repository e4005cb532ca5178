#include "platform/web/fetch_http.h"

#include <emscripten.h>

#include <algorithm>

namespace platform {

namespace {

// The request itself runs in the page (pre.js): outcome codes as HttpOutcome numbers them,
// -1 while it runs.
int fetch_start(const char* url, int timeout_ms) {
    return EM_ASM_INT({ return Module.quizProbe.start(UTF8ToString($0), $1); }, url, timeout_ms);
}

int fetch_poll(int id) {
    return EM_ASM_INT({ return Module.quizProbe.poll($0); }, id);
}

}  // namespace

bool FetchHttp::start_get(const std::string& url) {
    if (pending_) return false;
    pending_ = fetch_start(address_.empty() ? url.c_str() : address_.c_str(),
                           static_cast<int>(std::min(timeout_ms_, 3600L * 1000)));
    return true;
}

std::optional<HttpOutcome> FetchHttp::poll() {
    if (!pending_) return std::nullopt;
    int outcome = fetch_poll(pending_);
    if (outcome < 0) return std::nullopt;
    pending_ = 0;
    return static_cast<HttpOutcome>(outcome);
}

}  // namespace platform
