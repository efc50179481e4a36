#include <cli/run.hpp>
#include <model/datetime.hpp>
#include <support/mock_server.hpp>
#include <support/run_in_process.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace plovrin::cli {
namespace {

using nlohmann::json;
using testing::MockServer;
using testing::Reply;
using ::testing::StartsWith;
using Outcome = testing::InProcessRun;

// Midday on a Sunday: the default window is 2024-03-03 .. 2024-03-10.
const std::chrono::system_clock::time_point NOW = make_datetime(2024, 3, 10, 12);

Outcome run_in_process(std::vector<std::string> args) {
  return testing::run_in_process(std::move(args),
                                 [](RunContext& context) { context.now = [] { return NOW; }; });
}

Reply body(const json& value) { return Reply{200, value.dump()}; }

// A GitLab instance that knows only alice, who did nothing.
void serve_gitlab(MockServer& server) {
  server.on("GET", "/api/v4/users", [](const testing::RecordedRequest& request) {
    return request.param("username") == "alice"
               ? body(json::array({{{"id", 42}, {"username", "alice"}}}))
               : body(json::array());
  });
  server.on("GET", "/api/v4/merge_requests", body(json::array()));
  server.on("GET", "/api/v4/users/42/events", body(json::array()));
  server.on("GET", "/api/v4/issues", body(json::array()));
}

// created_after and created_before of the run's merge request listing.
std::pair<std::string, std::string> merge_request_window(const MockServer& server) {
  for (const testing::RecordedRequest& request : server.requests()) {
    if (request.path == "/api/v4/merge_requests") {
      return {request.param("created_after").value_or(""),
              request.param("created_before").value_or("")};
    }
  }
  ADD_FAILURE() << "no merge request listing";
  return {};
}

TEST(Run, ExitStatusFollowsHowTheRunEnded) {
  MockServer server;
  serve_gitlab(server);
  const std::string url = server.url();
  const std::string bare = "127.0.0.1:" + std::to_string(server.port());
  MockServer broken;
  broken.on("GET", "/api/v4/users", Reply{500, "{}"});
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string err_start;
  } cases[] = {
      {"a report", {"gitlab", "alice", "--url", url, "--token", "t"}, 0, ""},
      {"help", {"gitlab", "--help"}, 0, ""},
      {"a person the service does not know",
       {"gitlab", "bob", "--url", url, "--token", "t"},
       2,
       "error: no GitLab user named 'bob' on " + url + "\n"},
      {"no sub-command", {}, 2, "Summarize a user's activity over the last seven days and today"},
      {"an unknown option", {"gitlab", "alice", "--colour"}, 2, "usage: plovrin gitlab [-h]"},
      {"an unknown service", {"sourceforge", "alice"}, 2, "usage: plovrin [-h]"},
      {"dates that make no window",
       {"gitlab", "alice", "--since", "2024-01-08", "--until", "2024-01-01"},
       1,
       "error: --since must be earlier than --until.\n"},
      {"a date that is no date",
       {"gitlab", "alice", "--since", "soon", "--until", "2024-01-01"},
       1,
       "error: --since must be an ISO date or date-time, not 'soon': use YYYY-MM-DD or "
       "YYYY-MM-DDTHH:MM[:SS][±HH:MM].\n"},
      {"an address without a scheme",
       {"gitlab", "alice", "--url", bare, "--token", "t"},
       2,
       "usage: plovrin gitlab [-h]"},
      {"a failure outside the queries",
       {"gitlab", "alice", "--url", broken.url(), "--token", "t"},
       1,
       "error: failed to fetch activity: HTTP 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = run_in_process(c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_THAT(outcome.err, StartsWith(c.err_start));
    if (c.status == 0) {
      EXPECT_EQ(outcome.err, "");
      EXPECT_NE(outcome.out, "");
    } else {
      EXPECT_EQ(outcome.out, "");
      EXPECT_NE(outcome.err, "");
    }
  }
}

TEST(Run, DefaultWindowComesFromTheGivenClock) {
  MockServer server;
  serve_gitlab(server);

  const Outcome outcome =
      run_in_process({"gitlab", "alice", "--url", server.url(), "--token", "t"});

  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_THAT(outcome.out,
              StartsWith("Activity report — gitlab / ~alice\n"
                         "Period: 2024-03-03 .. 2024-03-10 (UTC, inclusive)\n"));
  EXPECT_EQ(merge_request_window(server),
            (std::pair<std::string, std::string>{"2024-03-03T00:00:00Z", "2024-03-11T00:00:00Z"}));
}

TEST(Run, NamedPeriodsPlaceTheWindowByTheGivenClock) {
  const struct {
    const char* period;
    const char* line;
    const char* after;
    const char* before;
  } cases[] = {
      // NOW is Sunday 2024-03-10: its week began on Monday 4 March.
      {"last-week", "2024-02-26 .. 2024-03-03", "2024-02-26T00:00:00Z", "2024-03-04T00:00:00Z"},
      {"this-week", "2024-03-04 .. 2024-03-10", "2024-03-04T00:00:00Z", "2024-03-11T00:00:00Z"},
      {"last-month", "2024-02-01 .. 2024-02-29", "2024-02-01T00:00:00Z", "2024-03-01T00:00:00Z"},
      {"2024-W05", "2024-01-29 .. 2024-02-04", "2024-01-29T00:00:00Z", "2024-02-05T00:00:00Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period);
    MockServer server;
    serve_gitlab(server);
    const Outcome outcome = run_in_process(
        {"gitlab", "alice", "--url", server.url(), "--token", "t", "--period", c.period});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(outcome.out,
                StartsWith("Activity report — gitlab / ~alice\nPeriod: " + std::string(c.line) +
                           " (UTC, inclusive)\n"));
    EXPECT_EQ(merge_request_window(server),
              (std::pair<std::string, std::string>{c.after, c.before}));
  }
}

} // namespace
} // namespace plovrin::cli
