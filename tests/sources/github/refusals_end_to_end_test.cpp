#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "mock.hpp"

namespace plovrin::testing::github {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string CANARY = "ghp_canary_7d1e";

std::vector<std::string>
args_for(const MockServer& server, const std::string& user, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {
      "github", user, "--since", "2024-03-03", "--until", "2024-03-11", "--api-url", server.url()};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// GitHub's answer to a search naming a user that does not exist.
Reply unsearchable_user() {
  return json_reply({{"message", "Validation Failed"},
                     {"errors",
                      {{{"message",
                         "The listed users and repositories cannot be searched either because the "
                         "resources do not exist or you do not have permission to view them."},
                        {"resource", "Search"},
                        {"field", "q"},
                        {"code", "invalid"}}}}},
                    422);
}

TEST(GitHubRefusals, MisspeltUserEndsTheRunAtTheFirstSearch) {
  const std::vector<std::pair<std::string, Reply>> cases = {
      {"in the errors", unsearchable_user()},
      {"as the message",
       json_reply({{"message",
                    "The listed users and repositories cannot be searched either because the "
                    "resources do not exist or you do not have permission to view them."}},
                  422)},
  };
  for (const auto& [what, reply] : cases) {
    SCOPED_TRACE(what);
    MockServer server;
    server.on("GET", "/search/issues", reply);

    const RunResult run = run_plovrin(args_for(server, "alcie"));

    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: no GitHub user named 'alcie'\n");
    EXPECT_EQ(server.requests().size(), 1U);
  }
}

TEST(GitHubRefusals, OtherRefusedSearchesStayWarnings) {
  MockServer server;
  server.on("GET",
            "/search/issues",
            json_reply({{"message", "Validation Failed"},
                        {"errors", {{{"message", "The search is longer than 256 characters."}}}}},
                       422));
  server.on("GET", "/users/alice/repos", json_reply(json::array()));

  const RunResult run = run_plovrin(args_for(server, "alice"));

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("  PRs authored: HTTP 422\n"));
}

// A fake `gh` that hands out the canary, in a directory of its own.
std::map<std::string, std::string> gh_on_path(const TempDir& dir) {
  dir.write("gh", "#!/bin/sh\necho " + CANARY + "\n", 0755);
  return {{"PATH", dir.path().string()}};
}

TEST(GitHubRefusals, RefusedTokenEndsTheRunNamingWhereItCameFrom) {
  TempDir bin;
  const struct {
    std::vector<std::string> extra;
    std::map<std::string, std::string> env;
    std::string origin;
  } cases[] = {
      {{"--token", CANARY}, {}, "the --token option"},
      {{}, {{"GH_ENTERPRISE_TOKEN", CANARY}}, "the environment variable GH_ENTERPRISE_TOKEN"},
      {{},
       {{"GITHUB_ENTERPRISE_TOKEN", CANARY}},
       "the environment variable GITHUB_ENTERPRISE_TOKEN"},
      {{}, gh_on_path(bin), "`gh auth token`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    MockServer server;
    const Reply refused = json_reply({{"message", "Bad credentials"}}, 401);
    server.on("GET", "/search/issues", refused);
    server.on("GET", "/users/alice/repos", refused);
    server.on("GET", "/users/alice/events", refused);

    const RunResult run = run_plovrin(args_for(server, "alice", c.extra), c.env);

    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err,
                HasSubstr("error: GitHub refused the token from " + c.origin + " (HTTP 401"));
    EXPECT_THAT(run.out + run.err, Not(HasSubstr(CANARY)));
    ASSERT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(server.requests().front().header("Authorization"), "Bearer " + CANARY);
  }
}

TEST(GitHubRefusals, IncompleteSearchWarnsAndKeepsItsHits) {
  MockServer server;
  route_searches(server,
                 {{"authored",
                   json_reply({{"total_count", 1},
                               {"incomplete_results", true},
                               {"items",
                                {{{"html_url", "https://github.com/o/r/pull/1"},
                                  {"title", "Kept hit"},
                                  {"created_at", "2024-03-05T10:00:00Z"},
                                  {"updated_at", "2024-03-05T10:00:00Z"},
                                  {"state", "open"},
                                  {"repository_url", "https://api.github.com/repos/o/r"}}}}})}});
  server.on("GET", "/users/alice/repos", json_reply(json::array()));

  const RunResult run = run_plovrin(args_for(server, "alice", {"--token", CANARY}));

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Kept hit"));
  EXPECT_THAT(run.out,
              HasSubstr("  PRs authored: GitHub's search ran out of time, so the results may be "
                        "incomplete\n"));
  EXPECT_THAT(run.out, Not(HasSubstr("PRs reviewed: GitHub's search")));
}

} // namespace
} // namespace plovrin::testing::github
