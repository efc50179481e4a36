#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plovrin::testing {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One request as the mock server saw it.
struct RecordedRequest {
  std::string method;
  std::string path;   // without the query, as sent (still percent-encoded)
  std::string target; // path and query exactly as sent
  Pairs query;        // decoded, in the order sent
  Pairs headers;      // as received (names as sent), grouped by name, not in arrival order
  std::string body;
  int remote_port = 0; // the client's port: one value per connection

  // First header of that name, compared without regard to case.
  std::optional<std::string> header(const std::string& name) const;
  // First query parameter of that name.
  std::optional<std::string> param(const std::string& name) const;
};

// A scripted answer.
struct Reply {
  int status = 200;
  std::string body{};
  std::string content_type = "application/json";
  Pairs headers{};
  std::chrono::milliseconds delay{0}; // waited before answering
};

using Handler = std::function<Reply(const RecordedRequest&)>;

// An HTTP/1.1 server on 127.0.0.1 and a free port, serving on a thread for the
// lifetime of the object. Routes match the method and the exact path; any
// other request gets 404 with the body "no route". Every request is recorded.
class MockServer {
public:
  MockServer();
  ~MockServer();
  MockServer(const MockServer&) = delete;
  MockServer& operator=(const MockServer&) = delete;

  int port() const;
  std::string url() const; // "http://127.0.0.1:PORT"

  // Answers every request of the route with the same reply.
  void on(const std::string& method, const std::string& path, Reply reply);
  // Answers with whatever the handler returns; it runs on the server thread.
  void on(const std::string& method, const std::string& path, Handler handler);
  // Answers successive requests of the route with successive replies; the
  // last one repeats.
  void on_sequence(const std::string& method, const std::string& path, std::vector<Reply> replies);

  // Holds every answer back a further random time of up to `most`, drawn
  // from `seed`, so that requests in flight together are answered in an
  // order of their own.
  void delay_randomly(std::chrono::milliseconds most, unsigned seed);

  std::vector<RecordedRequest> requests() const;
  // How many distinct connections carried the recorded requests.
  std::size_t connection_count() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace plovrin::testing
