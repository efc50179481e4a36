#pragma once

#include <net/deadline.hpp>
#include <net/errors.hpp>
#include <net/headers.hpp>
#include <net/polite_rules.hpp>
#include <net/retry_after.hpp>
// Callers build their targets and queries with the address helpers.
#include <net/url.hpp>

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plovrin::net {

struct Response {
  long status = 0;
  std::string reason{}; // reason phrase of the status line; empty when none
  Headers headers{};
  std::string body{};
};

// Every limit has a default here, so that the services all wait alike.
struct HttpOptions {
  std::string base_url{};       // requests append their path to it
  HeaderList default_headers{}; // sent with every request, in this order
  // Sent unless the default headers name their own User-Agent.
  std::string user_agent = "plovrin";
  std::chrono::milliseconds connect_timeout{30'000};
  // Nothing received or sent for this long ends the request as ReadTimeout.
  std::chrono::milliseconds stall_timeout{30'000};
  // A request still running after this long, however slowly data trickles in,
  // ends as ReadTimeout (or ConnectTimeout before it was sent).
  std::chrono::milliseconds total_timeout{120'000};
  std::size_t max_body = std::size_t{64} * 1024 * 1024; // larger bodies fail with ResponseTooLarge

  // What the service asks of its requests to the host (see HostRules), and
  // the clocks and the wait those rules and the answers' waits are kept with.
  PoliteRules polite{};
  SteadyClock steady_clock = std::chrono::steady_clock::now;
  std::function<WallClock::time_point()> wall_clock = WallClock::now;
  std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds wait) {
    std::this_thread::sleep_for(wait);
  };
  // Certificate authorities trusted instead of the system's (a PEM file),
  // for a server of the tests with a certificate of its own.
  std::string ca_file{};
};

// One request. `target` is a path appended to the base address, or, when it
// starts with "http://" or "https://", an absolute address used as it is.
struct Request {
  std::string method = "GET";
  std::string target{};
  Query query{};
  HeaderList headers{}; // sent after the default headers
  std::string body{};   // sent with POST
};

// What one of several requests sent together came to: its answer, or the
// failure it raised.
struct Outcome {
  Response response{};
  std::exception_ptr failure{};

  // The answer; the failure raised again when there is one.
  Response take();
};

// An HTTP client that keeps its connections for the whole run and sends
// requests together, at most the calling thread's request limit
// (net/request_limit.hpp) in flight to one server: HTTP/2 streams on one
// connection where the server offers it over TLS, otherwise HTTP/1.1
// connections. TLS is verified, redirects are never followed, compressed
// bodies are accepted. Header values with CR, LF or NUL are refused.
class HttpClient {
public:
  explicit HttpClient(HttpOptions options);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  // A moved-from client can only be destroyed or assigned to.
  HttpClient(HttpClient&&) noexcept;
  HttpClient& operator=(HttpClient&&) noexcept;

  // Sends the request and returns whatever status came back; raises
  // TransportError or InvalidRequest. The host's rules may make it wait
  // before sending, and an answer that asks to wait may make it send again
  // (see HostRules); a rate limit used up for longer than the request may
  // take raises RateLimited.
  Response send(const Request& request);

  // Sends the requests together and returns their outcomes in request order,
  // whatever order the answers arrive in; each failure is one that `send`
  // would raise for that request.
  std::vector<Outcome> send_together(std::span<const Request> requests);

  // GET of `target` with `query`; a status outside 200-299 raises HttpStatusError.
  Response get(std::string_view target, const Query& query = {});

  // POST of `body` with extra headers; a status outside 200-299 raises HttpStatusError.
  Response post(std::string_view target, std::string body, const HeaderList& headers);

  const std::string& base_url() const noexcept;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Raises HttpStatusError when the status lies outside 200-299.
const Response& require_success(const Response& response);

} // namespace plovrin::net
