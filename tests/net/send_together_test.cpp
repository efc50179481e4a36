#include <net/errors.hpp>
#include <net/http_client.hpp>
#include <net/request_limit.hpp>
#include <support/http2_server.hpp>
#include <support/mock_server.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace plovrin::net {
namespace {

using testing::Http2Server;
using testing::MockServer;
using testing::RecordedRequest;
using testing::Reply;

std::vector<Request> numbered_gets(int count) {
  std::vector<Request> requests;
  for (int index = 0; index < count; ++index) {
    Request request;
    request.target = "/item" + std::to_string(index);
    requests.push_back(request);
  }
  return requests;
}

// How many requests a server was handling at once, at most.
class ConcurrencyCount {
public:
  Reply handle(const RecordedRequest& request) {
    const int now = ++current_;
    int seen = most_.load();
    while (now > seen && !most_.compare_exchange_weak(seen, now)) {
    }
    // Long enough for the next requests to arrive while this one is held.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    --current_;
    return Reply{.status = 200, .body = "answer to " + request.path};
  }
  int most() const { return most_.load(); }

private:
  std::atomic<int> current_{0};
  std::atomic<int> most_{0};
};

TEST(SendTogether, KeepsToTheLimitPerServerAndAnswersInRequestOrder) {
  struct Case {
    std::size_t limit;
    int most_at_least;
  };
  // One at a time stays one at a time; four overlap, never more.
  for (const Case& c : {Case{1, 1}, Case{4, 2}}) {
    SCOPED_TRACE("limit " + std::to_string(c.limit));
    MockServer first;
    MockServer second;
    ConcurrencyCount first_count;
    ConcurrencyCount second_count;
    for (int index = 0; index < 20; ++index) {
      const std::string path = "/item" + std::to_string(index);
      first.on("GET", path, [&](const RecordedRequest& r) { return first_count.handle(r); });
      second.on("GET", path, [&](const RecordedRequest& r) { return second_count.handle(r); });
    }
    // Two servers, each with its own limit: the second one's requests are
    // absolute addresses in the same batch.
    std::vector<Request> requests = numbered_gets(20);
    for (int index = 0; index < 20; ++index) {
      Request request;
      request.target = second.url() + "/item" + std::to_string(index);
      requests.push_back(request);
    }
    HttpClient client(HttpOptions{.base_url = first.url()});
    const ScopedRequestLimit limit(c.limit);
    std::vector<Outcome> outcomes = client.send_together(requests);

    ASSERT_EQ(outcomes.size(), 40U);
    for (int index = 0; index < 40; ++index) {
      EXPECT_EQ(outcomes[index].take().body, "answer to /item" + std::to_string(index % 20));
    }
    EXPECT_LE(first_count.most(), static_cast<int>(c.limit));
    EXPECT_LE(second_count.most(), static_cast<int>(c.limit));
    EXPECT_GE(first_count.most(), c.most_at_least);
    EXPECT_GE(second_count.most(), c.most_at_least);
    // Connections are kept for the whole batch, not one per request.
    EXPECT_LE(first.connection_count(), c.limit);
  }
}

TEST(SendTogether, EachRequestHasItsOwnOutcome) {
  MockServer server;
  server.on("GET", "/fine", Reply{.status = 200, .body = "fine"});
  server.on("GET", "/gone", Reply{.status = 404, .body = "gone"});
  std::vector<Request> requests(4);
  requests[0].target = "/fine";
  requests[1].target = "/gone";
  requests[2].target = "/fine";
  requests[2].headers = {{"X-Broken", "line\r\nbreak"}};
  // Nothing listens on port 1 of the loopback interface.
  requests[3].target = "http://127.0.0.1:1/fine";
  HttpClient client(HttpOptions{.base_url = server.url()});
  const ScopedRequestLimit limit(4);
  std::vector<Outcome> outcomes = client.send_together(requests);

  ASSERT_EQ(outcomes.size(), 4U);
  EXPECT_EQ(outcomes[0].take().body, "fine");
  // A status is an answer like any other; only `get` makes it a failure.
  const Response gone = outcomes[1].take();
  EXPECT_EQ(gone.status, 404);
  EXPECT_EQ(gone.body, "gone");
  EXPECT_THROW(outcomes[2].take(), InvalidRequest);
  try {
    outcomes[3].take();
    ADD_FAILURE() << "no failure for a closed port";
  } catch (const TransportError& failure) {
    EXPECT_EQ(failure.transport_kind(), TransportKind::ConnectError);
  }
  // The refused request was never sent.
  EXPECT_EQ(server.requests().size(), 2U);
}

// The frames nghttpd logged: which connections ("[id=N]") carried requests
// (the server's readiness probe carries none), how many request streams were
// opened, and how many were open at once at most.
struct FrameLog {
  std::set<std::string> connections;
  std::set<std::string> streams;
  int most_open = 0;
};

FrameLog read_frames(const std::string& log) {
  static const std::regex connection(R"(^\[id=(\d+)\])");
  static const std::regex opened(R"(recv HEADERS frame <.*stream_id=(\d+)>)");
  static const std::regex closed(R"(\] stream_id=(\d+) closed)");
  FrameLog frames;
  int open = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    std::string connection_id;
    if (std::regex_search(line, match, connection)) {
      connection_id = match[1];
    }
    if (std::regex_search(line, match, opened)) {
      frames.connections.insert(connection_id);
      frames.streams.insert(match[1]);
      frames.most_open = std::max(frames.most_open, ++open);
    } else if (std::regex_search(line, match, closed)) {
      --open;
    }
  }
  return frames;
}

TEST(SendTogether, MultiplexesOverHttp2WhereTheServerOffersIt) {
  std::map<std::string, std::string> files;
  for (int index = 0; index < 20; ++index) {
    files["item" + std::to_string(index)] = "content " + std::to_string(index);
  }
  std::string why_not;
  const auto server = Http2Server::start(files, why_not);
  if (!server) {
    GTEST_SKIP() << why_not;
  }
  HttpClient client(HttpOptions{.base_url = server->url(), .ca_file = server->ca_file()});
  const ScopedRequestLimit limit(4);
  std::vector<Outcome> outcomes = client.send_together(numbered_gets(20));

  ASSERT_EQ(outcomes.size(), 20U);
  for (int index = 0; index < 20; ++index) {
    EXPECT_EQ(outcomes[index].take().body, "content " + std::to_string(index));
  }
  const FrameLog frames = read_frames(server->log());
  // Twenty HTTP/2 streams on one connection, no more than four open at once.
  EXPECT_EQ(frames.connections.size(), 1U) << server->log();
  EXPECT_EQ(frames.streams.size(), 20U) << server->log();
  EXPECT_LE(frames.most_open, 4) << server->log();

  // A certificate nobody vouches for is still refused.
  HttpClient untrusting(HttpOptions{.base_url = server->url()});
  try {
    untrusting.get("/item0");
    ADD_FAILURE() << "the throw-away certificate was accepted";
  } catch (const TransportError& failure) {
    EXPECT_EQ(failure.transport_kind(), TransportKind::TLSError);
  }
}

// The host's rules hold inside a batch: requests that must not overlap go
// one after another, and an answer that asks to wait is asked again while
// the others of the batch go on.
TEST(SendTogether, TheHostsRulesHoldWithinABatch) {
  MockServer server;
  ConcurrencyCount searches;
  std::vector<Request> requests;
  for (int index = 0; index < 6; ++index) {
    const std::string path = "/search/" + std::to_string(index);
    server.on("GET", path, [&](const RecordedRequest& r) { return searches.handle(r); });
    requests.push_back(Request{.target = path});
  }
  std::atomic<int> busy_asked{0};
  server.on("GET", "/busy", [&](const RecordedRequest&) {
    return ++busy_asked == 1
               ? Reply{.status = 429, .body = "later", .headers = {{"Retry-After", "0"}}}
               : Reply{.status = 200, .body = "now"};
  });
  requests.push_back(Request{.target = "/busy"});
  HttpOptions options{.base_url = server.url()};
  options.polite.one_at_a_time = [](const Request& request) {
    return request.target.starts_with("/search/");
  };
  HttpClient client(options);
  const ScopedRequestLimit limit(4);
  std::vector<Outcome> outcomes = client.send_together(requests);

  ASSERT_EQ(outcomes.size(), 7U);
  for (int index = 0; index < 6; ++index) {
    EXPECT_EQ(outcomes[index].take().body, "answer to /search/" + std::to_string(index));
  }
  EXPECT_EQ(searches.most(), 1);
  const Response busy = outcomes[6].take();
  EXPECT_EQ(busy.status, 200);
  EXPECT_EQ(busy.body, "now");
  EXPECT_EQ(busy_asked.load(), 2);
}

} // namespace
} // namespace plovrin::net
