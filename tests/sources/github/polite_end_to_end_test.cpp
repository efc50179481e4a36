#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "mock.hpp"

namespace plovrin::testing::github {
namespace {

using namespace std::chrono_literals;

std::vector<RecordedRequest> search_requests(const MockServer& server) {
  std::vector<RecordedRequest> searches;
  for (const RecordedRequest& request : server.requests()) {
    if (request.path == "/search/issues") {
      searches.push_back(request);
    }
  }
  return searches;
}

TEST(GitHubPoliteEndToEnd, SearchAskedToWaitASecondIsSentAgainAndTheReportIsComplete) {
  MockServer server;
  route_recorded_account(server);
  auto answered = std::make_shared<std::atomic<int>>(0);
  server.on(
      "GET",
      "/search/issues",
      [answered, recorded = search_router(recorded_searches())](const RecordedRequest& request) {
        if (answered->fetch_add(1) == 0) {
          return Reply{429,
                       R"({"message":"You have exceeded a secondary rate limit"})",
                       "application/json",
                       {{"Retry-After", "1"}}};
        }
        return recorded(request);
      });

  const RunResult run = run_plovrin(github_args(server, {"--token", "t"}));

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, read_test_data("github/full_report.txt"));
  const auto searches = search_requests(server);
  ASSERT_GE(searches.size(), 2U);
  EXPECT_EQ(searches[0].target, searches[1].target);
}

TEST(GitHubPoliteEndToEnd, SearchesNeverOverlap) {
  MockServer server;
  route_recorded_account(server);
  struct Count {
    std::atomic<int> now{0};
    std::atomic<int> most{0};
  };
  auto in_flight = std::make_shared<Count>();
  server.on(
      "GET",
      "/search/issues",
      [in_flight, recorded = search_router(recorded_searches())](const RecordedRequest& request) {
        const int now = in_flight->now.fetch_add(1) + 1;
        int most = in_flight->most.load();
        while (now > most && !in_flight->most.compare_exchange_weak(most, now)) {
        }
        // Long enough for another search to arrive if one were sent.
        std::this_thread::sleep_for(20ms);
        in_flight->now.fetch_sub(1);
        return recorded(request);
      });

  const RunResult run = run_plovrin(github_args(server, {"--token", "t"}));

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, read_test_data("github/full_report.txt"));
  EXPECT_GE(search_requests(server).size(), 5U);
  EXPECT_EQ(in_flight->most.load(), 1);
}

TEST(GitHubPoliteEndToEnd, LimitUsedUpUntilAFarResetIsAWarningWithoutWaiting) {
  constexpr auto reset_in = 600s;
  const auto reset = std::chrono::system_clock::now() + reset_in;
  MockServer server;
  auto more = recorded_searches();
  more["authored"] = json_reply(
      {{"message", "API rate limit exceeded"}},
      403,
      {{"x-ratelimit-remaining", "0"},
       {"x-ratelimit-reset",
        std::to_string(std::chrono::floor<std::chrono::seconds>(reset.time_since_epoch()).count())},
       {"x-ratelimit-resource", "search"}});
  route_recorded_account(server, more);

  const auto started = std::chrono::steady_clock::now();
  const RunResult run = run_plovrin(github_args(server, {"--token", "t"}));
  const auto took = std::chrono::steady_clock::now() - started;

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_THAT(run.out,
              ::testing::ContainsRegex(
                  "\n  PRs authored: RateLimited: the search rate limit of 127\\.0\\.0\\.1:" +
                  std::to_string(server.port()) +
                  " is used up until ([0-9]{4}-[0-9]{2}-[0-9]{2} )?[0-9]{2}:[0-9]{2} UTC\n"));
  // Refused once, never sent again, and nothing waited for the reset.
  const auto searches = search_requests(server);
  EXPECT_EQ(std::count_if(searches.begin(),
                          searches.end(),
                          [](const RecordedRequest& request) {
                            return search_step(request.param("q").value_or("")) == "authored";
                          }),
            1);
  EXPECT_LT(took, reset_in / 10);
}

} // namespace
} // namespace plovrin::testing::github
