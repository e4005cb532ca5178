#include "shell/check_n_connection.h"

namespace shell {

const char* outcome_message(platform::HttpOutcome o) {
    using platform::HttpOutcome;
    switch (o) {
        case HttpOutcome::ChunkedBodySizeMismatch:
            return "RESULT_CHUNKED_BODY_SIZE_MISMATCH";
        case HttpOutcome::CantConnect:
            return "RESULT_CANT_CONNECT";
        case HttpOutcome::CantResolve:
            return "RESULT_CANT_RESOLVE";
        case HttpOutcome::ConnectionError:
            return "RESULT_CONNECTION_ERROR";
        case HttpOutcome::NoResponse:
            return "RESULT_NO_RESPONSE";
        case HttpOutcome::BodySizeLimitExceeded:
            return "RESULT_BODY_SIZE_LIMIT_EXCEEDED";
        case HttpOutcome::RequestFailed:
            return "RESULT_REQUEST_FAILED";
        case HttpOutcome::DownloadFileCantOpen:
            return "RESULT_DOWNLOAD_FILE_CANT_OPEN";
        case HttpOutcome::DownloadFileWriteError:
            return "RESULT_DOWNLOAD_FILE_WRITE_ERROR";
        case HttpOutcome::RedirectLimitReached:
            return "RESULT_REDIRECT_LIMIT_REACHED";
        default:
            return "";
    }
}

CheckNConnection::CheckNConnection(platform::Http& http, ui::TimerSet& app_timers, std::string url,
                                   double tick_seconds)
    : http_(http), url_(std::move(url)) {
    app_timers.create(tick_seconds, false, [this] { tick(); }).start();
}

void CheckNConnection::tick() {
    // A refused start (a request still pending) sends nothing and gives no event.
    http_.start_get(url_);
}

void CheckNConnection::poll() {
    auto outcome = http_.poll();
    if (!outcome) return;
    using platform::HttpOutcome;
    switch (*outcome) {
        case HttpOutcome::Success:
            connection_success.emit();
            break;
        case HttpOutcome::TlsHandshakeError:
            error_ssl_handshake.emit();
            break;
        case HttpOutcome::Other:
            break;  // a time-out among them: no event
        default:
            error_connection_failed.emit(static_cast<int>(*outcome), outcome_message(*outcome));
            break;
    }
}

}  // namespace shell
