#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "sample_week.hpp"

namespace plovrin::testing {
namespace {

using namespace std::chrono_literals;

const std::string WARNINGS = "\nWarnings (partial data — some queries failed):\n";

TEST(GitLabPoliteEndToEnd, ProjectLookUpThatKeepsFailingIsAWarningUnlessNotFound) {
  const std::string far_reset =
      std::to_string(std::chrono::floor<std::chrono::seconds>(
                         (std::chrono::system_clock::now() + 1h).time_since_epoch())
                         .count());
  const struct {
    const char* what;
    Reply answer;
    std::size_t sent;     // times the look-up was sent
    std::string warnings; // a pattern of the warnings block; empty for none
  } cases[] = {
      {"rate limited, asking for a second each time",
       Reply{429, R"({"message":"Retry later"})", "application/json", {{"Retry-After", "1"}}},
       3,
       "  project 1877: HTTP 429 \\(rate limited\\)\n"},
      {"server error",
       Reply{503, "<html>down</html>", "text/html"},
       1,
       "  project 1877: HTTP 503\n"},
      {"limit used up for an hour",
       Reply{429,
             R"({"message":"Retry later"})",
             "application/json",
             {{"RateLimit-Remaining", "0"}, {"RateLimit-Reset", far_reset}}},
       1,
       "  project 1877: RateLimited: the rate limit of 127\\.0\\.0\\.1:[0-9]+ is used up until "
       "([0-9-]+ )?[0-9]{2}:[0-9]{2} UTC\n"},
      {"not found", Reply{404, R"({"message":"404 Project Not Found"})"}, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MockServer server;
    gitlab::serve_captured_week(server, "");
    server.on("GET", "/api/v4/projects/1877", c.answer);

    const RunResult result = run_plovrin({"gitlab",
                                          "John_Smith",
                                          "--url",
                                          server.url(),
                                          "--since",
                                          "2024-11-29",
                                          "--until",
                                          "2024-12-10",
                                          "--token",
                                          "glpat-123"});

    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The entries stay, only without the project's path and links.
    EXPECT_THAT(result.out, ::testing::HasSubstr("Commits pushed (3)\n"));
    const auto at = result.out.find(WARNINGS);
    if (c.warnings.empty()) {
      EXPECT_EQ(at, std::string::npos) << result.out;
    } else {
      ASSERT_NE(at, std::string::npos) << result.out;
      // Once, however many entries of the project wanted it.
      EXPECT_THAT(result.out.substr(at + WARNINGS.size()), ::testing::MatchesRegex(c.warnings));
    }
    const auto requests = server.requests();
    EXPECT_EQ(std::count_if(requests.begin(),
                            requests.end(),
                            [](const RecordedRequest& request) {
                              return request.path == "/api/v4/projects/1877";
                            }),
              static_cast<long>(c.sent));
  }
}

} // namespace
} // namespace plovrin::testing
