/*
 * Drives HttpClient against a MockServer whose replies ask it to wait, with its clocks and sleep
 * swapped for a FakeTime shared by pointer. Each test reads back the waits the client asked for
 * and the requests the server saw. Together they show which refusals are sent again, when a
 * deadline or a far reset stops a wait, how paced requests are spaced, and that one-at-a-time
 * requests from separate clients of one host never overlap.
 */
#include <net/deadline.hpp>
#include <net/http_client.hpp>
#include <net/rate_limit.hpp>
#include <support/mock_server.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace plovrin::net {
namespace {

using namespace std::chrono_literals;
using testing::MockServer;
using testing::Reply;

// Time that moves only when the client waits, and the waits it was asked for.
struct FakeTime {
  std::chrono::steady_clock::time_point steady{};
  // Reset values in these tests are written as offsets from this starting wall time.
  WallClock::time_point wall = WallClock::time_point(1'800'000'000s);
  std::vector<std::chrono::milliseconds> waits{};
};

HttpOptions options_on(const MockServer& server, const std::shared_ptr<FakeTime>& time) {
  HttpOptions options;
  options.base_url = server.url();
  options.steady_clock = [time] { return time->steady; };
  options.wall_clock = [time] { return time->wall; };
  // Sleeping moves both clocks by the wait, so a later Retry-After date or reset is measured
  // against the advanced time.
  options.sleep = [time](std::chrono::milliseconds wait) {
    time->waits.push_back(wait);
    time->steady += wait;
    time->wall += wait;
  };
  return options;
}

Request get_of(std::string target) {
  Request request;
  request.target = std::move(target);
  return request;
}

TEST(PoliteClient, RefusalsThatAskToWaitAreSentAgainAtMostTwice) {
  const std::string reset = std::to_string(1'800'000'030);
  // In the second case the waits are 2 s, then 3 s: after the first wait the wall clock is 2 s on,
  // and the dated Retry-After lies 5 s past the start. With 503 for ever, two retries are made and
  // the third reply is returned as it is. The used-up limit resets 30 s on, and the client waits
  // 31 s.
  const struct {
    const char* what;
    std::vector<Reply> replies;
    long status;
    std::vector<std::chrono::milliseconds> waits;
  } cases[] = {
      {"429 then success",
       {Reply{.status = 429, .headers = {{"Retry-After", "1"}}}, Reply{}},
       200,
       {1s}},
      {"503 asking twice, then success",
       {Reply{.status = 503, .headers = {{"Retry-After", "2"}}},
        Reply{.status = 503, .headers = {{"Retry-After", "Fri, 15 Jan 2027 08:00:05 GMT"}}},
        Reply{}},
       200,
       {2s, 3s}},
      {"503 for ever", {Reply{.status = 503, .headers = {{"Retry-After", "1"}}}}, 503, {1s, 1s}},
      {"limit used up until a near reset",
       {Reply{.status = 403,
              .headers = {{"x-ratelimit-remaining", "0"}, {"x-ratelimit-reset", reset}}},
        Reply{}},
       200,
       {31s}},
      {"longer than a request may take",
       {Reply{.status = 429, .headers = {{"Retry-After", "121"}}}},
       429,
       {}},
      {"no wait asked", {Reply{.status = 503}}, 503, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MockServer server;
    server.on_sequence("GET", "/x", c.replies);
    auto time = std::make_shared<FakeTime>();
    HttpClient client(options_on(server, time));

    EXPECT_EQ(client.send(get_of("/x")).status, c.status);
    EXPECT_EQ(time->waits, c.waits);
    // The server sees one request plus one per wait, so a wait that is refused sends nothing more.
    EXPECT_EQ(server.requests().size(), c.waits.size() + 1);
  }
}

TEST(PoliteClient, WaitMustFitInWhatIsLeftOfTheDeadline) {
  MockServer server;
  server.on_sequence(
      "GET", "/x", {Reply{.status = 429, .headers = {{"Retry-After", "30"}}}, Reply{}});
  auto time = std::make_shared<FakeTime>();
  HttpClient client(options_on(server, time));
  // The deadline leaves 20 s, less than the 30 s asked for, so the client returns the 429 without
  // waiting.
  const Deadline deadline(20s, [time] { return time->steady; });
  const ScopedDeadline bounded(deadline);

  EXPECT_EQ(client.send(get_of("/x")).status, 429);
  EXPECT_TRUE(time->waits.empty());
}

TEST(PoliteClient, LimitUsedUpBeyondTheBoundFailsAtOnce) {
  MockServer server;
  server.on("GET",
            "/x",
            Reply{.status = 429,
                  .headers = {{"RateLimit-Remaining", "0"}, {"RateLimit-Reset", "1800003600"}}});
  auto time = std::make_shared<FakeTime>();
  HttpClient client(options_on(server, time));
  // The reset lies 3600 s after the wall clock's start, too far to wait for. RateLimited is raised
  // after the single request and names the host by address and port.
  try {
    client.send(get_of("/x"));
    ADD_FAILURE() << "no failure raised";
  } catch (const RateLimited& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "the rate limit of 127.0.0.1:" + std::to_string(server.port()) +
                  " is used up until 09:00 UTC");
  }
  EXPECT_TRUE(time->waits.empty());
  EXPECT_EQ(server.requests().size(), 1U);
}

TEST(PoliteClient, PacedRequestsWaitForTheirTurnOthersDoNot) {
  MockServer server;
  server.on("GET", "/paced", Reply{});
  server.on("GET", "/free", Reply{});
  auto time = std::make_shared<FakeTime>();
  HttpOptions options = options_on(server, time);
  options.polite =
      PoliteRules{.paced = [](const Request& request) { return request.target == "/paced"; },
                  .paced_count = 2,
                  .paced_period = 60s};
  HttpClient client(options);

  for (const char* target : {"/paced", "/paced", "/free", "/paced", "/free", "/paced"}) {
    EXPECT_EQ(client.send(get_of(target)).status, 200);
  }
  // The third paced request waits for the first to be a minute old; by then
  // the second is as old, so the fourth goes at once; the free ones never wait.
  EXPECT_EQ(time->waits, (std::vector<std::chrono::milliseconds>{60s}));
}

TEST(PoliteClient, OneAtATimeRequestsOfTwoClientsOfOneHostNeverOverlap) {
  MockServer server;
  auto in_flight = std::make_shared<std::atomic<int>>(0);
  auto most = std::make_shared<std::atomic<int>>(0);
  for (const char* path : {"/search/a", "/search/b"}) {
    server.on("GET", path, [in_flight, most](const testing::RecordedRequest&) {
      const int now = in_flight->fetch_add(1) + 1;
      int seen = most->load();
      // Raises most to now unless another thread already stored a larger value; a failed exchange
      // reloads seen before the next try.
      while (now > seen && !most->compare_exchange_weak(seen, now)) {
      }
      // Long enough for the other thread's request to arrive if it were sent.
      std::this_thread::sleep_for(20ms);
      in_flight->fetch_sub(1);
      return Reply{};
    });
  }
  HttpOptions options;
  options.base_url = server.url();
  options.polite = PoliteRules{.one_at_a_time = [](const Request& request) {
    return request.target.starts_with("/search/");
  }};
  std::vector<std::jthread> threads;
  for (const char* target : {"/search/a", "/search/b"}) {
    // Each thread builds its own HttpClient from a copy of the options, so the rule against
    // overlap must hold across clients, not only within one.
    threads.emplace_back([options, target] {
      HttpClient client(options);
      for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(client.send(get_of(target)).status, 200);
      }
    });
  }
  // Clearing the vector joins the jthreads, so both loops have finished before the counts are
  // read.
  threads.clear();

  EXPECT_EQ(server.requests().size(), 10U);
  EXPECT_EQ(most->load(), 1);
}

} // namespace
} // namespace plovrin::net
