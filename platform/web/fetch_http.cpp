#include "platform/web/fetch_http.h"

#include <emscripten.h>

namespace platform {

namespace {

// Outcome codes as HttpOutcome numbers them; -1 while the request runs.
EM_JS(int, quiz_fetch_start, (const char* url, int timeout_ms), {
    const probe = Module.quizProbe || (Module.quizProbe = {next : 1, done : {}});
    const id = probe.next++;
    const address = new URL(UTF8ToString(url), location.href).href;
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeout_ms);
    fetch(address, {mode : 'no-cors', cache : 'no-store', credentials : 'omit', signal : abort.signal})
        .then(() => { probe.done[id] = 0; })
        .catch(() => { probe.done[id] = abort.signal.aborted ? 12 : 2; })
        .finally(() => clearTimeout(timer));
    return id;
});

EM_JS(int, quiz_fetch_poll, (int id), {
    const probe = Module.quizProbe;
    if (!probe || !(id in probe.done)) return -1;
    const outcome = probe.done[id];
    delete probe.done[id];
    return outcome;
});

}  // namespace

bool FetchHttp::start_get(const std::string& url) {
    if (pending_) return false;
    pending_ = quiz_fetch_start(address_.empty() ? url.c_str() : address_.c_str(),
                                static_cast<int>(timeout_ms_));
    return true;
}

std::optional<HttpOutcome> FetchHttp::poll() {
    if (!pending_) return std::nullopt;
    int outcome = quiz_fetch_poll(pending_);
    if (outcome < 0) return std::nullopt;
    pending_ = 0;
    return static_cast<HttpOutcome>(outcome);
}

}  // namespace platform
