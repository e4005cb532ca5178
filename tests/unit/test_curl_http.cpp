// The real libcurl client against small servers on 127.0.0.1 that each test starts itself.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/curl_http.h"

namespace {

using platform::CurlHttp;
using platform::HttpLimits;
using platform::HttpOutcome;
using Clock = std::chrono::steady_clock;

// Listens on an ephemeral port of 127.0.0.1; each accepted connection is handed to the
// behaviour on the server's one thread. Stops and joins when destroyed.
class TestServer {
  public:
    // Gets the connection and a stop test; closes nothing (the server closes after it).
    using Behaviour = std::function<void(int fd, const std::function<bool()>& stopping)>;

    explicit TestServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
        listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(listen_fd_, 16) != 0)
            throw std::runtime_error("test server cannot listen");
        socklen_t len = sizeof addr;
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~TestServer() {
        stop_ = true;
        thread_.join();
        close(listen_fd_);
    }

    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int connections() const { return connections_; }
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // Reads up to the end of the request head; records it.
    std::string read_request(int fd) {
        std::string head;
        char buf[1024];
        auto until = Clock::now() + std::chrono::seconds(3);
        while (head.find("\r\n\r\n") == std::string::npos && Clock::now() < until && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            head.append(buf, static_cast<size_t>(n));
        }
        std::lock_guard lock(mutex_);
        requests_.push_back(head);
        return head;
    }

    static void send_all(int fd, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

  private:
    void run() {
        auto stopping = [this] { return stop_.load(); };
        while (!stop_) {
            pollfd p{listen_fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = accept(listen_fd_, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections_;
            behaviour_(fd, stopping);
            close(fd);
        }
    }

    Behaviour behaviour_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Polls as a frame loop would, until the request ends or a generous deadline passes.
std::optional<HttpOutcome> poll_until_end(
    CurlHttp& http, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (auto o = http.poll()) return o;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

std::string response(int status, const std::string& extra_headers, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" + extra_headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

HttpLimits small_limits() {
    HttpLimits l;
    l.timeout_ms = 2000;
    l.max_redirects = 3;
    l.max_body_bytes = 1024;
    return l;
}

struct Case {
    const char* name;
    std::function<void(TestServer&, int fd, const std::function<bool()>&)> serve;
    HttpOutcome expected;
};

// Test names carry the case's name; the default printer would dump its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ServedOutcome : public ::testing::TestWithParam<Case> {};

TEST_P(ServedOutcome, MapsTheEndOfTheExchange) {
    const Case& c = GetParam();
    TestServer* self = nullptr;
    TestServer server(
        [&](int fd, const std::function<bool()>& stopping) { c.serve(*self, fd, stopping); });
    self = &server;
    CurlHttp http(small_limits());
    ASSERT_TRUE(http.start_get(server.url("/page")));
    auto outcome = poll_until_end(http);
    ASSERT_TRUE(outcome.has_value()) << "the request never ended";
    EXPECT_EQ(static_cast<int>(*outcome), static_cast<int>(c.expected));
    // Ended means ended: no second outcome for the same request.
    EXPECT_FALSE(http.poll().has_value());
}

const std::string kBig(5000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Probe, ServedOutcome,
    ::testing::Values(
        Case{"Status200",
             [](TestServer& s, int fd, auto&) {
                 s.read_request(fd);
                 TestServer::send_all(fd, response(200, "", "hello"));
             },
             HttpOutcome::Success},
        // A page that does not exist still proves the network works.
        Case{"Status404",
             [](TestServer& s, int fd, auto&) {
                 s.read_request(fd);
                 TestServer::send_all(fd, response(404, "", "missing"));
             },
             HttpOutcome::Success},
        Case{"Status500",
             [](TestServer& s, int fd, auto&) {
                 s.read_request(fd);
                 TestServer::send_all(fd, response(500, "", ""));
             },
             HttpOutcome::Success},
        Case{"ClosesWithoutAnswer", [](TestServer& s, int fd, auto&) { s.read_request(fd); },
             HttpOutcome::NoResponse},
        Case{"RedirectLoop",
             [](TestServer& s, int fd, auto&) {
                 s.read_request(fd);
                 TestServer::send_all(fd, response(302, "Location: /page\r\n", ""));
             },
             HttpOutcome::RedirectLimitReached},
        // Announced as too big: refused before the body is read.
        Case{"AnnouncedBodyPastLimit",
             [](TestServer& s, int fd, auto&) {
                 s.read_request(fd);
                 TestServer::send_all(fd, response(200, "", kBig));
             },
             HttpOutcome::BodySizeLimitExceeded},
        // No length announced: the counting of received bytes stops it.
        Case{"UnannouncedBodyPastLimit",
             [](TestServer& s, int fd, auto&) {
                 s.read_request(fd);
                 TestServer::send_all(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + kBig);
             },
             HttpOutcome::BodySizeLimitExceeded},
        Case{"BodyAtTheLimit",
             [](TestServer& s, int fd, auto&) {
                 s.read_request(fd);
                 TestServer::send_all(
                     fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(1024, 'y'));
             },
             HttpOutcome::Success},
        // The last chunk never comes: the chunked body is shorter than it should be.
        Case{"ChunkedBodyCutShort",
             [](TestServer& s, int fd, auto&) {
                 s.read_request(fd);
                 TestServer::send_all(fd,
                                      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                      "10\r\nabc");
             },
             HttpOutcome::ChunkedBodySizeMismatch},
        Case{"LengthCutShort",
             [](TestServer& s, int fd, auto&) {
                 s.read_request(fd);
                 TestServer::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
             },
             HttpOutcome::ConnectionError},
        // Only the web is followed: a redirect to a local file must not be read.
        Case{"RedirectToFileRefused",
             [](TestServer& s, int fd, auto&) {
                 s.read_request(fd);
                 TestServer::send_all(fd, response(302, "Location: file:///etc/hostname\r\n", ""));
             },
             HttpOutcome::RequestFailed}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CurlHttp, SendsAPlainGetOfTheAddress) {
    TestServer* self = nullptr;
    TestServer server([&](int fd, auto&) {
        self->read_request(fd);
        TestServer::send_all(fd, response(200, "", "ok"));
    });
    self = &server;
    CurlHttp http(small_limits());
    ASSERT_TRUE(http.start_get(server.url("/probe?x=1")));
    ASSERT_EQ(poll_until_end(http), HttpOutcome::Success);
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].rfind("GET /probe?x=1 HTTP/1.1\r\n", 0), 0u) << reqs[0];
    EXPECT_EQ(reqs[0].find("Content-Length"), std::string::npos) << reqs[0];
    EXPECT_EQ(reqs[0].find("User-Agent"), std::string::npos) << reqs[0];
}

// With the game's own settings, a real page (tens of kilobytes) proves the network works;
// only a body far past any page's size counts as a failure.
TEST(CurlHttp, TheGamesLimitsTakeARealPage) {
    std::ifstream in(std::string(QUIZ_SOURCE_DIR) + "/assets/settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    HttpLimits limits = platform::probe_limits(nlohmann::json::parse(text));
    struct Size {
        size_t bytes;
        HttpOutcome expected;
    } sizes[] = {{20 * 1024, HttpOutcome::Success},
                 {300 * 1024, HttpOutcome::Success},
                 {3 << 20, HttpOutcome::BodySizeLimitExceeded}};
    for (const Size& size : sizes) {
        TestServer* self = nullptr;
        TestServer server([&](int fd, auto&) {
            self->read_request(fd);
            TestServer::send_all(fd, response(200, "", std::string(size.bytes, 'p')));
        });
        self = &server;
        CurlHttp http(limits);
        ASSERT_TRUE(http.start_get(server.url("/")));
        EXPECT_EQ(poll_until_end(http), size.expected) << size.bytes << " bytes";
    }
}

TEST(CurlHttp, ClosedPortCannotConnect) {
    int port;
    {
        // Take a free port and give it back: nothing listens there afterwards.
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        close(fd);
    }
    CurlHttp http(small_limits());
    ASSERT_TRUE(http.start_get("http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_EQ(poll_until_end(http), HttpOutcome::CantConnect);
}

TEST(CurlHttp, ServerThatNeverAnswersTimesOutWithNoEvent) {
    TestServer* self = nullptr;
    TestServer server([&](int fd, const std::function<bool()>& stopping) {
        self->read_request(fd);
        while (!stopping())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    self = &server;
    HttpLimits limits = small_limits();
    limits.timeout_ms = 300;
    CurlHttp http(limits);
    auto started = Clock::now();
    ASSERT_TRUE(http.start_get(server.url()));
    EXPECT_EQ(poll_until_end(http), HttpOutcome::Other);
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(250));
}

TEST(CurlHttp, RefusesANewRequestWhileOneIsPendingAndEndsItOnce) {
    TestServer* self = nullptr;
    TestServer server([&](int fd, auto&) {
        self->read_request(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        TestServer::send_all(fd, response(200, "", "late"));
    });
    self = &server;
    CurlHttp http(small_limits());
    ASSERT_TRUE(http.start_get(server.url("/first")));
    // Let the first request reach the server, then try again while it waits.
    for (int i = 0; i < 50 && server.requests().empty(); ++i) {
        EXPECT_FALSE(http.poll().has_value());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(http.start_get(server.url("/second")));
    EXPECT_FALSE(http.start_get(server.url("/third")));
    EXPECT_EQ(poll_until_end(http), HttpOutcome::Success);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(http.poll().has_value());
    EXPECT_EQ(server.connections(), 1);
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].rfind("GET /first ", 0), 0u);
    // Once ended, the client takes the next request.
    EXPECT_TRUE(http.start_get(server.url("/after")));
    EXPECT_EQ(poll_until_end(http), HttpOutcome::Success);
    EXPECT_EQ(server.connections(), 2);
}

TEST(CurlHttp, UnsupportedSchemeFailsWithoutContact) {
    CurlHttp http(small_limits());
    ASSERT_TRUE(http.start_get("ftp://127.0.0.1:1/"));
    EXPECT_EQ(poll_until_end(http), HttpOutcome::RequestFailed);
}

TEST(ProbeLimits, ReadsTheSettingsAndKeepsDefaultsForBadValues) {
    struct Row {
        const char* json;
        long timeout_ms, redirects;
        size_t body;
    };
    HttpLimits d;
    const Row rows[] = {
        {R"({"probe": {"timeout_seconds": 2.5, "max_redirects": 0, "max_body_bytes": 4096}})", 2500,
         0, 4096},
        {R"({"probe": {"timeout_seconds": 10, "max_redirects": 5, "max_body_bytes": 8192}})", 10000,
         5, 8192},
        {R"({"probe": {"timeout_seconds": -1, "max_redirects": -3, "max_body_bytes": 0}})",
         d.timeout_ms, d.max_redirects, d.max_body_bytes},
        {R"({"probe": {"timeout_seconds": "5", "max_redirects": 2.5, "max_body_bytes": null}})",
         d.timeout_ms, d.max_redirects, d.max_body_bytes},
        {R"({"probe": "http://example.com/"})", d.timeout_ms, d.max_redirects, d.max_body_bytes},
        {R"([])", d.timeout_ms, d.max_redirects, d.max_body_bytes},
    };
    for (const Row& r : rows) {
        auto l = platform::probe_limits(nlohmann::json::parse(r.json));
        EXPECT_EQ(l.timeout_ms, r.timeout_ms) << r.json;
        EXPECT_EQ(l.max_redirects, r.redirects) << r.json;
        EXPECT_EQ(l.max_body_bytes, r.body) << r.json;
    }
}

}  // namespace
