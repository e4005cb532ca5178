// The probe's timing and its outcome-to-event table, on the scripted client.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/check_n_connection.h"

namespace {

using platform::HttpOutcome;

struct Heard {
    std::vector<std::string> events;
    std::vector<int64_t> at_us;
};

// Runs frames at 60 per second for `seconds`, as the app's loop would.
struct ProbeRig {
    headless::ScriptedHttp http;
    ui::TimerSet timers{0};
    shell::CheckNConnection probe{http, timers, "http://probe.test/", 3};
    Heard heard;
    int64_t now = 0;
    std::vector<ui::Subscription> subs;

    ProbeRig() {
        subs.push_back(probe.connection_success.connect([this] { note("success"); }));
        subs.push_back(probe.error_ssl_handshake.connect([this] { note("ssl"); }));
        subs.push_back(
            probe.error_connection_failed.connect([this](int code, const std::string& m) {
                note("failed " + std::to_string(code) + " " + m);
            }));
    }
    void note(std::string e) {
        heard.events.push_back(std::move(e));
        heard.at_us.push_back(now);
    }
    void run(double seconds) {
        int64_t end = now + static_cast<int64_t>(seconds * 1e6);
        while (now < end) {
            now += 1000000 / 60;
            timers.advance(now);
            probe.poll();
        }
    }
};

TEST(CheckNConnection, FirstCheckThreeSecondsAfterStartThenEveryThree) {
    ProbeRig rig;
    rig.run(2.9);
    EXPECT_TRUE(rig.http.requested.empty());
    rig.run(6.2);
    ASSERT_EQ(rig.http.requested.size(), 3u);
    EXPECT_EQ(rig.http.requested[0], "http://probe.test/");
    ASSERT_EQ(rig.heard.events, (std::vector<std::string>{"success", "success", "success"}));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(rig.heard.at_us[i], (i + 1) * 3000000.0, 20000.0) << i;
}

// A request slower than a tick: the ticks during it send nothing and one event follows.
TEST(CheckNConnection, TicksDuringAPendingRequestSendNothing) {
    ProbeRig rig;
    rig.http.latency_polls = 300;  // five seconds of frames
    rig.run(8.5);
    EXPECT_EQ(rig.http.requested.size(), 1u);
    ASSERT_EQ(rig.heard.events, std::vector<std::string>{"success"});
    EXPECT_NEAR(rig.heard.at_us[0], 8000000.0, 40000.0);
    // The tick after the end sends again.
    rig.run(0.6);
    EXPECT_EQ(rig.http.requested.size(), 2u);
}

TEST(CheckNConnection, EachOutcomeGivesItsEvent) {
    struct Row {
        HttpOutcome outcome;
        const char* heard;  // "" for no event
    };
    const Row rows[] = {
        {HttpOutcome::Success, "success"},
        {HttpOutcome::ChunkedBodySizeMismatch, "failed 1 RESULT_CHUNKED_BODY_SIZE_MISMATCH"},
        {HttpOutcome::CantConnect, "failed 2 RESULT_CANT_CONNECT"},
        {HttpOutcome::CantResolve, "failed 3 RESULT_CANT_RESOLVE"},
        {HttpOutcome::ConnectionError, "failed 4 RESULT_CONNECTION_ERROR"},
        {HttpOutcome::TlsHandshakeError, "ssl"},
        {HttpOutcome::NoResponse, "failed 6 RESULT_NO_RESPONSE"},
        {HttpOutcome::BodySizeLimitExceeded, "failed 7 RESULT_BODY_SIZE_LIMIT_EXCEEDED"},
        {HttpOutcome::RequestFailed, "failed 8 RESULT_REQUEST_FAILED"},
        {HttpOutcome::DownloadFileCantOpen, "failed 9 RESULT_DOWNLOAD_FILE_CANT_OPEN"},
        {HttpOutcome::DownloadFileWriteError, "failed 10 RESULT_DOWNLOAD_FILE_WRITE_ERROR"},
        {HttpOutcome::RedirectLimitReached, "failed 11 RESULT_REDIRECT_LIMIT_REACHED"},
        {HttpOutcome::Other, ""},
    };
    for (const Row& r : rows) {
        ProbeRig rig;
        rig.http.outcome = r.outcome;
        rig.run(3.1);
        ASSERT_EQ(rig.http.requested.size(), 1u);
        std::vector<std::string> want;
        if (*r.heard) want.push_back(r.heard);
        EXPECT_EQ(rig.heard.events, want) << static_cast<int>(r.outcome);
    }
}

}  // namespace
