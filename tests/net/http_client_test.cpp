#include <net/deadline.hpp>
#include <net/http_client.hpp>
#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace plovrin::net {
namespace {

using testing::MockServer;
using testing::Reply;
using namespace std::chrono_literals;

const std::string SECRET = "Bearer s3cr3t-t0ken";

HttpOptions options_for(const MockServer& server) {
  HttpOptions options;
  options.base_url = server.url();
  options.default_headers = {{"Authorization", SECRET}};
  return options;
}

// A TCP socket bound to a free loopback port. Until it listens, connecting to
// that port is refused.
class LoopbackSocket {
public:
  LoopbackSocket() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    address_.sin_family = AF_INET;
    address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address_);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address_), sizeof(address_));
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &length);
  }
  ~LoopbackSocket() { ::close(fd_); }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  int fd() const { return fd_; }
  const sockaddr_in& address() const { return address_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(ntohs(address_.sin_port)); }

private:
  int fd_;
  sockaddr_in address_{};
};

// Accepts one connection, keeps the raw bytes of its request head (which the
// mock server cannot show in their original order) and sends `answer` as it is.
class RawServer {
public:
  explicit RawServer(
      std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
      : answer_(std::move(answer)) {
    ::listen(socket_.fd(), 1);
    thread_ = std::thread([this] { serve_once(); });
  }
  ~RawServer() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  std::string url() const { return socket_.url(); }
  // The request head; call after the client has its answer.
  std::string head() {
    thread_.join();
    return head_;
  }

private:
  void serve_once() {
    const int connection = ::accept(socket_.fd(), nullptr, nullptr);
    std::array<char, 4096> buffer{};
    while (head_.find("\r\n\r\n") == std::string::npos) {
      const ssize_t count = ::read(connection, buffer.data(), buffer.size());
      if (count <= 0) {
        break;
      }
      head_.append(buffer.data(), static_cast<std::size_t>(count));
    }
    // A client that has hung up already is what some cases test.
    const ssize_t written = ::write(connection, answer_.data(), answer_.size());
    static_cast<void>(written);
    ::close(connection);
  }

  LoopbackSocket socket_;
  std::string answer_;
  std::string head_;
  std::thread thread_;
};

// A listener whose accept queue is full: further connection attempts get no
// answer at all, as from an unreachable host.
class FullListener {
public:
  FullListener() {
    ::listen(socket_.fd(), 0);
    for (int& fd : fillers_) {
      fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<const sockaddr*>(&socket_.address()), sizeof(sockaddr_in));
    }
  }
  ~FullListener() {
    for (const int fd : fillers_) {
      ::close(fd);
    }
  }
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;

  std::string url() const { return socket_.url(); }

private:
  LoopbackSocket socket_;
  std::array<int, 3> fillers_{};
};

struct FailureOutcome {
  std::string kind; // empty when the request succeeded
  std::string message;
  std::chrono::steady_clock::duration took;
};

// How GET of `target` failed, and how long it took to.
FailureOutcome get_failure(HttpClient& client, const std::string& target) {
  const auto start = std::chrono::steady_clock::now();
  FailureOutcome outcome;
  try {
    client.get(target);
  } catch (const TransportError& error) {
    outcome.kind = error.kind();
    outcome.message = error.what();
  }
  outcome.took = std::chrono::steady_clock::now() - start;
  return outcome;
}

// Answers one request with a long body sent one byte every 50 ms: never
// stalled, never finished within a test's patience.
class TrickleServer {
public:
  TrickleServer() {
    ::listen(socket_.fd(), 1);
    thread_ = std::thread([this] { serve_once(); });
  }
  ~TrickleServer() { thread_.join(); }
  TrickleServer(const TrickleServer&) = delete;
  TrickleServer& operator=(const TrickleServer&) = delete;
  TrickleServer(TrickleServer&&) = delete;
  TrickleServer& operator=(TrickleServer&&) = delete;

  std::string url() const { return socket_.url(); }

private:
  static constexpr int LENGTH = 2000;

  void serve_once() const {
    const int connection = ::accept(socket_.fd(), nullptr, nullptr);
    std::array<char, 4096> buffer{};
    // Whatever the request says, the answer is the same.
    const ssize_t received = ::read(connection, buffer.data(), buffer.size());
    static_cast<void>(received);
    const std::string head =
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(LENGTH) + "\r\n\r\n";
    bool open = ::send(connection, head.data(), head.size(), MSG_NOSIGNAL) > 0;
    // Stops as soon as the client has hung up.
    for (int sent = 0; open && sent < LENGTH; ++sent) {
      std::this_thread::sleep_for(50ms);
      open = ::send(connection, "x", 1, MSG_NOSIGNAL) == 1;
    }
    ::close(connection);
  }

  LoopbackSocket socket_;
  std::thread thread_;
};

TEST(HttpClient, TrickleIsCutByTheTotalTimeAsReadTimeout) {
  TrickleServer trickle;
  HttpOptions options;
  options.base_url = trickle.url();
  options.total_timeout = 1s;
  HttpClient client(options);
  const auto outcome = get_failure(client, "/");
  EXPECT_EQ(outcome.kind, "ReadTimeout") << outcome.message;
  // The whole body would take 100 s; the stall limit (30 s) never fires.
  EXPECT_LT(outcome.took, 20s);
}

TEST(HttpClient, SendsOneUserAgentTheDefaultOrTheOneGiven) {
  struct Case {
    std::optional<std::string> user_agent; // nothing: the default
    HeaderList default_headers;
    std::string sent;
  };
  const std::vector<Case> cases{
      {std::nullopt, {}, "plovrin"},
      {"plovrin/9", {}, "plovrin/9"},
      {std::nullopt, {{"User-Agent", "plovrin/0.2.0"}}, "plovrin/0.2.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    RawServer raw;
    HttpOptions options;
    options.base_url = raw.url();
    options.default_headers = c.default_headers;
    if (c.user_agent) {
      options.user_agent = *c.user_agent;
    }
    HttpClient client(options);
    client.get("/");
    const std::string head = raw.head();
    const auto first = head.find("\r\nUser-Agent: ");
    ASSERT_NE(first, std::string::npos) << head;
    EXPECT_EQ(head.find("\r\nUser-Agent: "), head.rfind("\r\nUser-Agent: ")) << head;
    EXPECT_EQ(head.substr(first + 2, head.find("\r\n", first + 2) - first - 2),
              "User-Agent: " + c.sent);
  }
}

TEST(HttpClient, MovedClientKeepsItsHandleAndOptions) {
  MockServer server;
  server.on("GET", "/a", Reply{.body = "{}"});
  HttpClient first(options_for(server));
  first.get("/a");
  HttpClient second(std::move(first));
  EXPECT_EQ(second.get("/a").status, 200);
  HttpClient third(options_for(server));
  third = std::move(second);
  EXPECT_EQ(third.get("/a").status, 200);
  EXPECT_EQ(third.base_url(), server.url());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].header("Authorization"), SECRET);
  // One handle carried every request, so its connection was reused.
  EXPECT_EQ(server.connection_count(), 1u);
}

TEST(HttpClient, SendsQueryParametersInOrderAndEncoded) {
  MockServer server;
  server.on("GET", "/search/issues", Reply{.body = "{}"});
  server.on("GET", "/page", Reply{.body = "{}"});
  HttpClient client(options_for(server));

  const Query query{{"q", "is:pr author:a b"}, {"z", "1"}, {"a", "x&y=z+é"}, {"per_page", "100"}};
  client.get("/search/issues", query);
  client.get("/page?fixed=1", {{"next", "2"}});

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target,
            "/search/issues?q=is%3Apr%20author%3Aa%20b&z=1&a=x%26y%3Dz%2B%C3%A9&per_page=100");
  EXPECT_EQ(requests[0].query, query);
  EXPECT_EQ(requests[1].target, "/page?fixed=1&next=2");
}

TEST(HttpClient, SendsHeadersInOrderAndReplacesCurlDefaults) {
  RawServer raw;
  HttpOptions options;
  options.base_url = raw.url();
  options.default_headers = {
      {"User-Agent", "plovrin/test"}, {"Accept", "application/vnd.github+json"}, {"X-First", "1"}};
  HttpClient client(options);
  Request request;
  request.target = "/users/alice";
  request.headers = {{"X-Second", "2"}, {"X-Empty", ""}};

  EXPECT_EQ(client.send(request).status, 200);

  const std::string head = raw.head();
  const auto at = [&head](const std::string& line) { return head.find("\r\n" + line + "\r\n"); };
  ASSERT_TRUE(head.starts_with("GET /users/alice HTTP/1.1\r\n")) << head;
  const std::vector<std::string> in_order{"User-Agent: plovrin/test",
                                          "Accept: application/vnd.github+json",
                                          "X-First: 1",
                                          "X-Second: 2",
                                          "X-Empty:"};
  for (std::size_t i = 0; i < in_order.size(); ++i) {
    SCOPED_TRACE(in_order[i]);
    ASSERT_NE(at(in_order[i]), std::string::npos) << head;
    if (i > 0) {
      EXPECT_LT(at(in_order[i - 1]), at(in_order[i]));
    }
  }
  EXPECT_EQ(head.find("Accept: */*"), std::string::npos) << head;
}

TEST(HttpClient, AbsoluteTargetIgnoresBaseAddress) {
  MockServer server;
  server.on("GET", "/elsewhere", Reply{.body = "{}"});
  const LoopbackSocket unused;
  HttpOptions options;
  options.base_url = unused.url();
  HttpClient client(options);

  EXPECT_EQ(client.get(server.url() + "/elsewhere").status, 200);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpClient, RedirectIsReturnedNotFollowed) {
  MockServer server;
  server.on("GET", "/old", Reply{.status = 302, .headers = {{"Location", "/new"}}});
  server.on("GET", "/new", Reply{.body = "{}"});
  HttpClient client(options_for(server));
  Request request;
  request.target = "/old";

  const Response response = client.send(request);

  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(response.headers.get("location"), "/new");
  EXPECT_THROW(client.get("/old"), HttpStatusError);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/old");
  EXPECT_EQ(requests[1].path, "/old");
}

TEST(HttpClient, ResponseGivesStatusReasonHeadersAndBody) {
  MockServer server;
  server.on(
      "GET",
      "/r",
      Reply{.body = R"({"a":1})", .headers = {{"X-RateLimit-Remaining", "42"}, {"Link", "first"}}});
  HttpClient client(options_for(server));

  const Response response = client.get("/r");

  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.reason, "OK");
  EXPECT_EQ(response.body, R"({"a":1})");
  for (const char* name :
       {"x-ratelimit-remaining", "X-RATELIMIT-REMAINING", "X-RateLimit-Remaining"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(response.headers.get(name), "42");
  }
  EXPECT_EQ(response.headers.get("link"), "first");
  EXPECT_EQ(response.headers.get("x-ratelimit"), std::nullopt);
}

TEST(HttpClient, StatusOutsideSuccessRangeRaisesWithStatusReasonAndHeaders) {
  struct Case {
    int status;
    std::string message;
  };
  const std::vector<Case> cases{{404, "HTTP 404 Not Found"},
                                {500, "HTTP 500 Internal Server Error"},
                                {301, "HTTP 301 Moved Permanently"},
                                {418, "HTTP 418 I'm a teapot"}};
  MockServer server;
  HttpClient client(options_for(server));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    server.on("GET", "/x", Reply{.status = c.status, .headers = {{"Retry-After", "7"}}});
    try {
      client.get("/x");
      ADD_FAILURE() << "no failure raised";
    } catch (const HttpStatusError& error) {
      EXPECT_EQ(error.status(), c.status);
      EXPECT_EQ(error.kind(), "HTTPStatusError");
      EXPECT_EQ(std::string(error.what()), c.message);
      EXPECT_EQ(error.headers().get("retry-after"), "7");
    }
  }
  server.on("GET", "/ok", Reply{.status = 299});
  EXPECT_EQ(client.get("/ok").status, 299);
}

TEST(HttpClient, StatusLineGivesReasonAndStartsFreshHeaders) {
  struct Case {
    std::string answer;
    long status;
    std::string reason;
    std::optional<std::string> retry_after;
  };
  const std::vector<Case> cases{
      // A wait longer than a request may take: the answer stands, not retried.
      {"HTTP/1.1 100 Continue\r\nRetry-After: 1\r\n\r\n"
       "HTTP/1.1 503 Service Unavailable\r\nretry-after: 9999\r\nContent-Length: 0\r\n\r\n",
       503,
       "Service Unavailable",
       "9999"},
      {"HTTP/1.1 404\r\nContent-Length: 0\r\n\r\n", 404, "", std::nullopt},
      {"HTTP/1.1 429 Too\x1b[31mMany\r\nRetry-After: 1,\r\n 2\r\nContent-Length: 0\r\n\r\n",
       429,
       "Too?[31mMany",
       "1, 2"},
      {"HTTP/1.1 200 Very Fine Indeed \r\nContent-Length: 2\r\n\r\nok",
       200,
       "Very Fine Indeed",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    RawServer raw(c.answer);
    HttpOptions options;
    options.base_url = raw.url();
    HttpClient client(options);
    Request request;
    request.target = "/";
    const Response response = client.send(request);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.reason, c.reason);
    EXPECT_EQ(response.headers.get("Retry-After"), c.retry_after);
    if (c.status != 200) {
      try {
        require_success(response);
        ADD_FAILURE() << "no failure raised";
      } catch (const HttpStatusError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "HTTP " + std::to_string(c.status) + (c.reason.empty() ? "" : " " + c.reason));
      }
    }
  }
}

TEST(HttpClient, BrokenAnswerIsTransportErrorOfItsKind) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "RemoteProtocolError"},
      {"garbage that is no HTTP\r\n\r\n", "RemoteProtocolError"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", "IncompleteRead"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "RemoteProtocolError"},
  };
  for (const auto& [answer, kind] : cases) {
    SCOPED_TRACE(answer);
    RawServer raw(answer);
    HttpOptions options;
    options.base_url = raw.url();
    HttpClient client(options);
    try {
      client.get("/");
      ADD_FAILURE() << "no failure raised";
    } catch (const TransportError& error) {
      EXPECT_EQ(error.kind(), kind) << error.what();
    }
  }
}

TEST(HttpClient, PostSendsBodyAndExtraHeaders) {
  MockServer server;
  server.on("POST", "/soap", Reply{.body = "<ok/>", .content_type = "text/xml"});
  HttpClient client(options_for(server));

  const Response response =
      client.post("/soap", "<call/>", {{"Content-Type", "text/xml"}, {"SOAPAction", "\"x\""}});

  EXPECT_EQ(response.body, "<ok/>");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "<call/>");
  EXPECT_EQ(requests[0].header("content-type"), "text/xml");
  EXPECT_EQ(requests[0].header("soapaction"), "\"x\"");
  EXPECT_EQ(requests[0].header("authorization"), SECRET);
}

TEST(HttpClient, RefusedConnectionIsConnectErrorWithoutToken) {
  const LoopbackSocket closed;
  HttpOptions options;
  options.base_url = closed.url();
  options.default_headers = {{"Authorization", SECRET}};
  HttpClient client(options);
  try {
    client.get("/");
    FAIL() << "no failure raised";
  } catch (const TransportError& error) {
    EXPECT_EQ(error.kind(), "ConnectError");
    const std::string message = error.what();
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_EQ(message.find("s3cr3t"), std::string::npos);
  }
}

TEST(HttpClient, UnansweredConnectIsConnectTimeout) {
  FullListener full;
  HttpOptions options;
  options.base_url = full.url();
  options.connect_timeout = 500ms;
  HttpClient client(options);
  const auto outcome = get_failure(client, "/");
  EXPECT_EQ(outcome.kind, "ConnectTimeout") << outcome.message;
}

TEST(HttpClient, SilentServerIsReadTimeoutOnFreshAndReusedConnections) {
  MockServer server;
  server.on("GET", "/fast", Reply{.body = "{}"});
  server.on("GET", "/slow", Reply{.body = "{}", .delay = 5s});
  HttpOptions options = options_for(server);
  options.stall_timeout = 1s;

  for (const bool reused : {false, true}) {
    SCOPED_TRACE(reused ? "reused connection" : "fresh connection");
    HttpClient client(options);
    if (reused) {
      client.get("/fast");
    }
    const auto outcome = get_failure(client, "/slow");
    EXPECT_EQ(outcome.kind, "ReadTimeout") << outcome.message;
    EXPECT_LT(outcome.took, 4s);
  }
}

TEST(HttpClient, DeadlineEndsTheTransferUnderWayAndStartsNoOther) {
  // Accepts and never answers; the client's own limits are far off.
  LoopbackSocket silent;
  ::listen(silent.fd(), 4);
  HttpOptions options;
  options.base_url = silent.url();
  HttpClient client(options);
  // The clock jumps past the deadline once the request has arrived.
  const auto start = std::chrono::steady_clock::now();
  std::atomic<bool> late = false;
  const Deadline deadline(300s, [&] { return late ? start + 301s : start; });
  const ScopedDeadline bounded(deadline);
  int connection = -1;
  std::thread clock_mover([&] {
    connection = ::accept(silent.fd(), nullptr, nullptr);
    std::string head;
    std::array<char, 4096> buffer{};
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t count = ::read(connection, buffer.data(), buffer.size());
      if (count <= 0) {
        break;
      }
      head.append(buffer.data(), static_cast<std::size_t>(count));
    }
    late = true;
  });
  const auto outcome = get_failure(client, "/");
  clock_mover.join();
  ::close(connection);
  EXPECT_EQ(outcome.kind, "ReadTimeout");
  EXPECT_EQ(outcome.message, "timed out after 300 s");
  EXPECT_LT(outcome.took, 10s);

  // Once it has passed, nothing more is sent.
  MockServer server;
  server.on("GET", "/", Reply{.body = "{}"});
  HttpClient other(options_for(server));
  const auto refused = get_failure(other, "/");
  EXPECT_EQ(refused.kind, "ConnectTimeout");
  EXPECT_EQ(refused.message, "timed out after 300 s");
  EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, BodyOverTheCapFailsAfterDecoding) {
  struct Case {
    std::string content_type; // httplib compresses JSON, not octet streams
    std::size_t size;
    bool fits;
  };
  const std::vector<Case> cases{{"application/octet-stream", 1000, true},
                                {"application/octet-stream", 1001, false},
                                {"application/json", 1000, true},
                                {"application/json", 1001, false}};
  MockServer server;
  HttpOptions options = options_for(server);
  options.max_body = 1000;
  HttpClient client(options);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content_type + " " + std::to_string(c.size));
    server.on(
        "GET", "/big", Reply{.body = std::string(c.size, 'a'), .content_type = c.content_type});
    if (c.fits) {
      EXPECT_EQ(client.get("/big").body.size(), c.size);
      continue;
    }
    try {
      client.get("/big");
      ADD_FAILURE() << "no failure raised";
    } catch (const TransportError& error) {
      EXPECT_EQ(error.kind(), "ResponseTooLarge") << error.what();
    }
  }
}

TEST(HttpClient, CompressedBodiesAreDecoded) {
  const std::string gzipped(
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xcb\x48\xcd\xc9\xc9\xd7\x51\x48\xaf\xca\x2c\xe0"
      "\x02\x00\x86\x1f\x82\xa4\x0c\x00\x00\x00",
      32);
  const std::string json = R"({"items":[)" + std::string(2000, ' ') + "]}";
  MockServer server;
  server.on("GET",
            "/gzip",
            Reply{.body = gzipped,
                  .content_type = "application/octet-stream",
                  .headers = {{"Content-Encoding", "gzip"}}});
  server.on("GET",
            "/broken",
            Reply{.body = "not gzip at all",
                  .content_type = "application/octet-stream",
                  .headers = {{"Content-Encoding", "gzip"}}});
  server.on("GET", "/json", Reply{.body = json});
  HttpClient client(options_for(server));

  EXPECT_EQ(client.get("/gzip").body, "hello, gzip\n");
  const Response compressed = client.get("/json");
  EXPECT_TRUE(compressed.headers.get("content-encoding").has_value());
  EXPECT_EQ(compressed.body, json);
  try {
    client.get("/broken");
    ADD_FAILURE() << "no failure raised";
  } catch (const TransportError& error) {
    EXPECT_EQ(error.kind(), "DecodingError") << error.what();
  }
}

TEST(HttpClient, OneConnectionCarriesEveryRequest) {
  MockServer server;
  server.on("GET", "/a", Reply{.body = "{}"});
  server.on("GET", "/b", Reply{.status = 404});
  server.on("POST", "/c", Reply{.body = "{}"});
  HttpClient client(options_for(server));
  Request missing;
  missing.target = "/b";

  for (int page = 1; page <= 4; ++page) {
    client.get("/a", {{"page", std::to_string(page)}});
    client.send(missing);
  }
  client.post("/c", "{}", {{"Content-Type", "application/json"}});

  EXPECT_EQ(server.requests().size(), 9u);
  EXPECT_EQ(server.connection_count(), 1u);
}

TEST(HttpClient, HeaderWithLineBreakOrNulIsRefusedBeforeSending) {
  const std::vector<std::pair<std::string, std::string>> bad{
      {"X-Token", "abc\r\nX-Injected: 1"},
      {"X-Token", "abc\ndef"},
      {"X-Token", "abc\rdef"},
      {"X-Token", std::string("abc\0def", 7)},
      {"Bad Name", "v"},
      {"X:Y", "v"},
      {"", "v"},
  };
  MockServer server;
  server.on("GET", "/", Reply{.body = "{}"});
  for (const auto& header : bad) {
    SCOPED_TRACE(header.first);
    HttpOptions options = options_for(server);
    options.default_headers.push_back(header);
    try {
      HttpClient refused(options);
      ADD_FAILURE() << "default header accepted";
    } catch (const InvalidRequest& error) {
      EXPECT_EQ(std::string(error.what()).find("abc"), std::string::npos);
    }

    HttpClient client(options_for(server));
    Request request;
    request.target = "/";
    request.headers = {header};
    try {
      client.send(request);
      ADD_FAILURE() << "request header accepted";
    } catch (const InvalidRequest& error) {
      EXPECT_EQ(error.kind(), "InvalidRequest");
      EXPECT_EQ(std::string(error.what()).find("abc"), std::string::npos);
    }
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, UntrustedOrMissingTlsIsTLSError) {
  const testing::TempDir dir;
  const auto cert = dir.write("cert.pem", testing::read_test_data("net/self-signed.crt"));
  const auto key = dir.write("key.pem", testing::read_test_data("net/self-signed.key"));
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  tls.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{}", "application/json");
  });
  const int tls_port = tls.bind_to_any_port("127.0.0.1");
  std::thread serving([&tls] { tls.listen_after_bind(); });
  while (!tls.is_running()) {
    std::this_thread::sleep_for(1ms);
  }
  MockServer plain;

  for (const std::string& url : {"https://127.0.0.1:" + std::to_string(tls_port),
                                 "https://127.0.0.1:" + std::to_string(plain.port())}) {
    SCOPED_TRACE(url);
    HttpClient client(HttpOptions{.base_url = url});
    try {
      client.get("/");
      ADD_FAILURE() << "no failure raised";
    } catch (const TransportError& error) {
      EXPECT_EQ(error.kind(), "TLSError") << error.what();
    }
  }
  tls.stop();
  serving.join();
}

TEST(HttpClient, AddressWithoutWebSchemeIsRefusedBeforeSending) {
  MockServer server;
  server.on("GET", "/x", Reply{200, "{}"});
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  for (const std::string& base : {"ftp://" + host, host, "//" + host}) {
    SCOPED_TRACE(base);
    HttpOptions options;
    options.base_url = base;
    HttpClient client(options);
    try {
      client.get("/x");
      ADD_FAILURE() << "no failure raised";
    } catch (const TransportError& error) {
      EXPECT_EQ(error.kind(), "InvalidURL") << error.what();
    }
  }
  EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace plovrin::net
