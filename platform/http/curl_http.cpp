#include "platform/http/curl_http.h"

#include <curl/curl.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/dynamic_library.h"

namespace platform {

namespace {

// libcurl and the TLS, LDAP, SSH and Kerberos libraries behind it are opened only when the
// first request is due, not at start: the game starts faster and needs none of them before.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
};

// Null when libcurl cannot be opened: every request then fails to start.
const CurlApi* curl_api() {
    static const CurlApi* api = []() -> const CurlApi* {
        // Kept open for the program's life: libcurl and its TLS library are not made to unload.
        void* lib = open_library("libcurl.so.4");
        if (!lib) return nullptr;
        static CurlApi a;
        bool ok = bind_symbol(lib, "curl_global_init", a.global_init) &&
                  bind_symbol(lib, "curl_multi_init", a.multi_init) &&
                  bind_symbol(lib, "curl_multi_cleanup", a.multi_cleanup) &&
                  bind_symbol(lib, "curl_multi_add_handle", a.multi_add_handle) &&
                  bind_symbol(lib, "curl_multi_remove_handle", a.multi_remove_handle) &&
                  bind_symbol(lib, "curl_multi_perform", a.multi_perform) &&
                  bind_symbol(lib, "curl_multi_info_read", a.multi_info_read) &&
                  bind_symbol(lib, "curl_easy_init", a.easy_init) &&
                  bind_symbol(lib, "curl_easy_setopt", a.easy_setopt) &&
                  bind_symbol(lib, "curl_easy_cleanup", a.easy_cleanup);
        if (!ok || a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &a;
    }();
    return api;
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

}  // namespace

struct CurlHttp::Impl {
    HttpLimits limits;
    const CurlApi* api = nullptr;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // An outcome decided before the transfer could start, handed out by the next poll.
    std::optional<HttpOutcome> early;
    size_t received = 0;
    bool body_limit_hit = false;
    bool chunked = false;

    static size_t on_body(char* /*data*/, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        size_t n = size * count;
        self->received += n;
        if (self->received > self->limits.max_body_bytes) {
            self->body_limit_hit = true;
            return 0;  // anything short of n makes libcurl stop with CURLE_WRITE_ERROR
        }
        return n;
    }

    // Remembers whether the last answer (after any redirects) came chunked.
    static size_t on_header(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        std::string_view line(data, size * count);
        if (starts_with_nocase(line, "HTTP/")) self->chunked = false;
        if (starts_with_nocase(line, "transfer-encoding:") &&
            line.find("chunked") != std::string_view::npos)
            self->chunked = true;
        return size * count;
    }

    void end_transfer() {
        if (!easy) return;
        api->multi_remove_handle(multi, easy);
        api->easy_cleanup(easy);
        easy = nullptr;
    }

    // How libcurl's result turns into the game's outcome:
    //   CURLE_OK                                   Success, whatever the HTTP status
    //   CURLE_COULDNT_CONNECT                      CantConnect
    //   CURLE_COULDNT_RESOLVE_HOST / _PROXY        CantResolve
    //   CURLE_SSL_CONNECT_ERROR, CURLE_PEER_FAILED_VERIFICATION, CURLE_SSL_CERTPROBLEM,
    //   CURLE_SSL_CIPHER, CURLE_SSL_CACERT_BADFILE, CURLE_SSL_CRL_BADFILE,
    //   CURLE_SSL_ISSUER_ERROR, CURLE_SSL_PINNEDPUBKEYNOTMATCH,
    //   CURLE_SSL_INVALIDCERTSTATUS                TlsHandshakeError
    //   CURLE_GOT_NOTHING                          NoResponse
    //   CURLE_RECV_ERROR / CURLE_SEND_ERROR        ConnectionError
    //   CURLE_PARTIAL_FILE                         ChunkedBodySizeMismatch when the answer came
    //                                              chunked, else ConnectionError (the peer hung
    //                                              up before the announced length)
    //   CURLE_WRITE_ERROR from the body limit,
    //   CURLE_FILESIZE_EXCEEDED                    BodySizeLimitExceeded (the latter when the
    //                                              announced length is already too big)
    //   CURLE_TOO_MANY_REDIRECTS                   RedirectLimitReached
    //   CURLE_OPERATION_TIMEDOUT                   Other: a time-out gives no event
    //   anything else (a refused protocol among them)  RequestFailed
    HttpOutcome outcome_of(CURLcode code) const {
        switch (code) {
            case CURLE_OK:
                return HttpOutcome::Success;
            case CURLE_COULDNT_CONNECT:
                return HttpOutcome::CantConnect;
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
                return HttpOutcome::CantResolve;
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CERTPROBLEM:
            case CURLE_SSL_CIPHER:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_CRL_BADFILE:
            case CURLE_SSL_ISSUER_ERROR:
            case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            case CURLE_SSL_INVALIDCERTSTATUS:
                return HttpOutcome::TlsHandshakeError;
            case CURLE_GOT_NOTHING:
                return HttpOutcome::NoResponse;
            case CURLE_RECV_ERROR:
            case CURLE_SEND_ERROR:
                return HttpOutcome::ConnectionError;
            case CURLE_PARTIAL_FILE:
                return chunked ? HttpOutcome::ChunkedBodySizeMismatch
                               : HttpOutcome::ConnectionError;
            case CURLE_WRITE_ERROR:
                return body_limit_hit ? HttpOutcome::BodySizeLimitExceeded
                                      : HttpOutcome::RequestFailed;
            case CURLE_FILESIZE_EXCEEDED:
                return HttpOutcome::BodySizeLimitExceeded;
            case CURLE_TOO_MANY_REDIRECTS:
                return HttpOutcome::RedirectLimitReached;
            case CURLE_OPERATION_TIMEDOUT:
                return HttpOutcome::Other;
            default:
                return HttpOutcome::RequestFailed;
        }
    }

    bool configure(const std::string& url) {
        bool ok = true;
        auto set = [&](CURLoption opt, auto value) {
            ok = ok && api->easy_setopt(easy, opt, value) == CURLE_OK;
        };
        set(CURLOPT_URL, url.c_str());
        set(CURLOPT_HTTPGET, 1L);
        // Only the web: a redirect to file:// or any other scheme is refused.
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, limits.max_redirects);
        set(CURLOPT_TIMEOUT_MS, limits.timeout_ms);
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_body_bytes));
        // Signals would reach the game's thread; the threaded resolver needs none.
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_WRITEFUNCTION, &Impl::on_body);
        set(CURLOPT_WRITEDATA, this);
        set(CURLOPT_HEADERFUNCTION, &Impl::on_header);
        set(CURLOPT_HEADERDATA, this);
        return ok;
    }
};

CurlHttp::CurlHttp(HttpLimits limits) : impl_(new Impl) {
    impl_->limits = limits;
}

void CurlHttp::set_limits(const HttpLimits& limits) {
    impl_->limits = limits;
}

CurlHttp::~CurlHttp() {
    impl_->end_transfer();
    if (impl_->multi) impl_->api->multi_cleanup(impl_->multi);
    delete impl_;
}

bool CurlHttp::start_get(const std::string& url) {
    Impl& m = *impl_;
    if (m.easy || m.early) return false;
    m.received = 0;
    m.body_limit_hit = false;
    m.chunked = false;
    if (!m.multi) {
        m.api = curl_api();
        if (m.api) m.multi = m.api->multi_init();
    }
    m.easy = m.multi ? m.api->easy_init() : nullptr;
    if (!m.easy || !m.configure(url) || m.api->multi_add_handle(m.multi, m.easy) != CURLM_OK) {
        // The request could not even start: it ends at the next poll as a failed one.
        if (m.easy) m.api->easy_cleanup(m.easy);
        m.easy = nullptr;
        m.early = HttpOutcome::RequestFailed;
        return true;
    }
    int running = 0;
    m.api->multi_perform(m.multi, &running);
    return true;
}

std::optional<HttpOutcome> CurlHttp::poll() {
    Impl& m = *impl_;
    if (m.early) {
        auto o = m.early;
        m.early.reset();
        return o;
    }
    if (!m.easy) return std::nullopt;
    int running = 0;
    // Non-blocking: does what the sockets allow right now and returns.
    m.api->multi_perform(m.multi, &running);
    int left = 0;
    while (CURLMsg* msg = m.api->multi_info_read(m.multi, &left)) {
        if (msg->msg != CURLMSG_DONE || msg->easy_handle != m.easy) continue;
        HttpOutcome o = m.outcome_of(msg->data.result);
        m.end_transfer();
        return o;
    }
    return std::nullopt;
}

}  // namespace platform
