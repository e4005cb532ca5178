#pragma once
// The connection probe: every few seconds one GET of the probe address, its end turned into
// one of three events on the frame loop.

#include <string>

#include "platform/services.h"
#include "platform/ui/signal.h"
#include "platform/ui/timers.h"

namespace shell {

class CheckNConnection {
  public:
    CheckNConnection(platform::Http& http, ui::TimerSet& app_timers, std::string url,
                     double tick_seconds);

    ui::Signal<> connection_success;
    ui::Signal<int, std::string> error_connection_failed;
    ui::Signal<> error_ssl_handshake;

    // Delivers the end of the pending request, if it has ended.
    void poll();
    const std::string& url() const { return url_; }

  private:
    void tick();
    platform::Http& http_;
    std::string url_;
};

// The outcome's name as the failure event carries it; "" for outcomes that give no failure.
const char* outcome_message(platform::HttpOutcome outcome);

}  // namespace shell
