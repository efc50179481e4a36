/*
 * Runs the built program against a local mock HTTP server and checks its behaviour from the
 * outside: exit code, standard output, standard error, and every request the server recorded. Each
 * test builds its own MockServer, routes canned replies to it, calls run_plovrin with arguments
 * from github_args and, where needed, an environment, and then compares the output with a stored
 * fixture or with text built in the test. The token-discovery tests write a fake `gh` shell script
 * into a temporary directory that becomes the only PATH entry. The script records its arguments
 * next to itself, so a test can tell whether the program started it and what it asked for. The
 * helpers at the top build the expected no-token warning and check the headers the program sets on
 * each request.
 */
#include <model/datetime.hpp>
#include <support/format_checks.hpp>
#include <support/hostile_text.hpp>
#include <support/mock_server.hpp>
#include <support/run_binary.hpp>
#include <support/section_blocks.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mock.hpp"

namespace plovrin::testing::github {
namespace {

using nlohmann::json;

// The warning of a run without a token against the mock, which stands for a
// server other than github.com.
std::string missing_token(const MockServer& server) {
  return "no GitHub token found (set GH_ENTERPRISE_TOKEN or run `gh auth login --hostname "
         "127.0.0.1:" +
         std::to_string(server.port()) + "`); anonymous rate limit is 60 req/hour";
}
// The warnings block opens with this heading. Tests look for it after a blank line ("\n\n") near
// the end of the report.
const std::string WARNINGS_HEADING = "Warnings (partial data — some queries failed):";

// The headers the program sets itself carry the fixed values; Authorization
// only when there is a token. (The mock server sorts the headers it receives,
// so their order is checked where the client is set up.)
void expect_own_headers(const RecordedRequest& request,
                        const std::optional<std::string>& authorization) {
  EXPECT_EQ(request.header("Accept"), "application/vnd.github+json");
  EXPECT_EQ(request.header("X-GitHub-Api-Version"), "2022-11-28");
  EXPECT_EQ(request.header("User-Agent"), "plovrin");
  // A std::nullopt authorization means the header must be absent, so anonymous runs also prove
  // that no Authorization header was sent.
  EXPECT_EQ(request.header("Authorization"), authorization);
}

// Compares the complete text report with a stored fixture. It also checks that all eight requests
// (five searches, one repository listing and one commit listing per repository) use GET, carry the
// program's headers, and share a single connection.
TEST(GitHubEndToEnd, RecordedAccountGivesTheFullReportOverOneConnection) {
  MockServer server;
  route_recorded_account(server);

  // One request at a time: they arrive in the order they are made, over one connection.
  const RunResult run =
      run_plovrin(github_args(server, {"--token", "ghp_test", "--max-requests", "1"}));

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, read_test_data("github/full_report.txt"));

  const std::vector<RecordedRequest> requests = server.requests();
  std::vector<std::string> targets;
  for (const RecordedRequest& request : requests) {
    SCOPED_TRACE(request.target);
    EXPECT_EQ(request.method, "GET");
    expect_own_headers(request, "Bearer ghp_test");
    targets.push_back(request.path);
  }
  // The five searches come first, then the repository listing, then one commit listing for each
  // repository that the listing returned. This order holds only because --max-requests 1 sends the
  // requests one at a time.
  EXPECT_EQ(targets,
            (std::vector<std::string>{"/search/issues",
                                      "/search/issues",
                                      "/search/issues",
                                      "/search/issues",
                                      "/search/issues",
                                      "/users/jacquev6/repos",
                                      "/repos/jacquev6/DrawTurksHead/commits",
                                      "/repos/jacquev6/vincent-jacques.net/commits"}));
  // ASSERT rather than EXPECT, so that the indexed checks below never read past the end when fewer
  // requests arrived.
  ASSERT_EQ(requests.size(), 8u);
  // The search covers the inclusive days 2020-03-10..2020-03-22. The commit query below uses until
  // 2020-03-23T00:00:00Z, so the last day shown in the search terms is one day before the
  // exclusive end timestamp.
  EXPECT_EQ(requests[0].query,
            (Pairs{{"q", "author:jacquev6 type:pr created:2020-03-10..2020-03-22"},
                   {"per_page", "100"}}));
  EXPECT_EQ(requests[5].query, (Pairs{{"sort", "updated"}, {"per_page", "100"}}));
  EXPECT_EQ(requests[6].query,
            (Pairs{{"author", "jacquev6"},
                   {"since", "2020-03-10T00:00:00Z"},
                   {"until", "2020-03-23T00:00:00Z"},
                   {"per_page", "100"}}));
  // A single connection for all eight requests shows that the client reuses its connection instead
  // of opening a new one per request.
  EXPECT_EQ(server.connection_count(), 1u);
}

// Runs the same account in the other output formats. The lambda appends each format's arguments to
// the token option, and the window bounds given match the period of the recorded account.
TEST(GitHubEndToEnd, RecordedAccountAsJsonAndMarkdown) {
  MockServer server;
  route_recorded_account(server);

  const json document = expect_formats_of(
      [&](const std::vector<std::string>& format) {
        std::vector<std::string> extra{"--token", "ghp_test"};
        extra.insert(extra.end(), format.begin(), format.end());
        return run_plovrin(github_args(server, extra));
      },
      "2020-03-10T00:00:00Z",
      "2020-03-23T00:00:00Z");

  // Each section title must map to exactly one entry kind, so no section mixes entries of
  // different kinds.
  EXPECT_EQ(section_kinds(document),
            (std::map<std::string, std::set<std::string>>{
                {"Pull requests authored", {"pull-request"}},
                {"Pull requests reviewed", {"pull-request-review"}},
                {"Issues", {"issue"}},
                {"Repositories modified", {"repository"}},
                {"Commits pushed", {"commit"}}}));
}

// With no token found, the no-token warning comes first in the warnings block, ahead of the failed
// queries, and no request carries an Authorization header.
TEST(GitHubEndToEnd, AnonymousRunSendsNoTokenAndWarnsAboutItFirst) {
  MockServer server;
  // Only the authored search and the repository listing fail, so exactly two query failures follow
  // the token warning.
  route_searches(server, {{"authored", json_reply({{"message", "boom"}}, 500)}});
  server.on("GET", "/users/jacquev6/repos", json_reply({{"message", "boom"}}, 500));

  const RunResult run = run_plovrin(github_args(server));

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.ends_with("\n\n" + WARNINGS_HEADING + "\n  " + missing_token(server) +
                                "\n  PRs authored: HTTP 500\n  repositories: HTTP 500\n"))
      << run.out;
  const std::vector<RecordedRequest> requests = server.requests();
  // Six requests: the five searches and the repository listing. No commit listing follows because
  // the listing failed.
  EXPECT_EQ(requests.size(), 6u);
  for (const RecordedRequest& request : requests) {
    expect_own_headers(request, std::nullopt);
  }
}

// A fake `gh` that notes its arguments next to itself, then does `body`.
std::string fake_gh(const std::string& body) {
  return "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/gh-args\"\n" + body + "\n";
}

// One token-discovery scenario. gh_started says whether the fake gh must have run. authorization
// is the expected header value, or nullopt when no header may be sent.
struct DiscoveryCase {
  std::string name;
  std::optional<std::string> gh; // script body; nothing: no `gh` at all
  std::map<std::string, std::string> env;
  std::vector<std::string> extra_args;
  std::optional<std::string> authorization;
  bool gh_started;
};

// The cases fix the order of token sources: --token first, then GH_ENTERPRISE_TOKEN, then
// GITHUB_ENTERPRISE_TOKEN, then gh. An empty value counts as absent and falls through to the next
// source. A gh that prints nothing, exits with failure or is killed gives no token and no error.
// GH_TOKEN and GITHUB_TOKEN are never used for this server.
TEST(GitHubEndToEnd, TokenIsTakenFromOptionEnvironmentOrGh) {
  const std::vector<DiscoveryCase> cases = {
      {"gh prints the token and a line break",
       "printf 'gho_from_gh\\n'",
       {},
       {},
       "Bearer gho_from_gh",
       true},
      {"gh prints nothing", "exit 0", {}, {}, std::nullopt, true},
      {"gh is not signed in",
       "echo 'You are not logged into any GitHub hosts.' >&2; exit 1",
       {},
       {},
       std::nullopt,
       true},
      {"gh is killed by a signal", "kill -9 $$", {}, {}, std::nullopt, true},
      {"no gh on the search path", std::nullopt, {}, {}, std::nullopt, false},
      {"GH_ENTERPRISE_TOKEN wins over gh",
       "printf 'gho_from_gh\\n'",
       {{"GH_ENTERPRISE_TOKEN", "env_token"}, {"GITHUB_ENTERPRISE_TOKEN", "other"}},
       {},
       "Bearer env_token",
       false},
      {"empty GH_ENTERPRISE_TOKEN falls through to GITHUB_ENTERPRISE_TOKEN",
       "printf 'gho_from_gh\\n'",
       {{"GH_ENTERPRISE_TOKEN", ""}, {"GITHUB_ENTERPRISE_TOKEN", "env_token"}},
       {},
       "Bearer env_token",
       false},
      {"empty GITHUB_ENTERPRISE_TOKEN falls through to gh",
       "printf 'gho_from_gh\\n'",
       {{"GITHUB_ENTERPRISE_TOKEN", ""}},
       {},
       "Bearer gho_from_gh",
       true},
      {"--token wins over everything",
       "printf 'gho_from_gh\\n'",
       {{"GITHUB_ENTERPRISE_TOKEN", "env_token"}},
       {"--token", "option_token"},
       "Bearer option_token",
       false},
      {"empty --token is no token",
       "printf 'gho_from_gh\\n'",
       {{"GITHUB_ENTERPRISE_TOKEN", "env_token"}},
       {"--token", ""},
       "Bearer env_token",
       false},
      {"github.com's variables stay away from another server",
       std::nullopt,
       {{"GH_TOKEN", "canary_gh_token"}, {"GITHUB_TOKEN", "canary_github_token"}},
       {},
       std::nullopt,
       false},
  };
  for (const DiscoveryCase& c : cases) {
    SCOPED_TRACE(c.name);
    MockServer server;
    TempDir bin;
    if (c.gh) {
      bin.write("gh", fake_gh(*c.gh), 0755);
    }
    std::map<std::string, std::string> env = c.env;
    // PATH holds only the temporary directory, so the program finds the fake gh, or no gh at all
    // when the case has no script.
    env["PATH"] = bin.path().string();

    const RunResult run = run_plovrin(github_args(server, c.extra_args), env);

    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // "logged" would appear if the not-signed-in case's message from gh leaked into the output.
    EXPECT_EQ(run.out.find("logged"), std::string::npos);
    const std::vector<RecordedRequest> requests = server.requests();
    // Five searches and the repository listing, whichever token source won.
    ASSERT_EQ(requests.size(), 6u);
    for (const RecordedRequest& request : requests) {
      expect_own_headers(request, c.authorization);
    }
    // The no-token warning appears exactly when the case expects no Authorization header.
    EXPECT_EQ(run.out.find(missing_token(server)) != std::string::npos,
              !c.authorization.has_value());
    // gh-args exists only if the fake gh ran. Cases where an earlier source wins therefore prove
    // that gh was never started.
    const bool started = std::filesystem::exists(bin.path() / "gh-args");
    EXPECT_EQ(started, c.gh_started);
    if (started) {
      // The token of github.com must not go to another server.
      EXPECT_EQ(plovrin::testing::read_file(bin.path() / "gh-args"),
                "auth\ntoken\n--hostname\n127.0.0.1:" + std::to_string(server.port()) + "\n");
    }
  }
}

// The fake gh sleeps for 30 s. The run must give up on it after about five seconds and continue
// anonymously. The bounds of 4.5 s and 15 s allow for slow machines while still ruling out waiting
// for the full sleep.
TEST(GitHubEndToEnd, GhThatHangsIsGivenUpAfterFiveSeconds) {
  MockServer server;
  TempDir bin;
  bin.write("gh", fake_gh("exec /bin/sleep 30"), 0755);

  const auto started = std::chrono::steady_clock::now();
  const RunResult run = run_plovrin(github_args(server), {{"PATH", bin.path().string()}});
  const auto elapsed = std::chrono::steady_clock::now() - started;

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find(missing_token(server)), std::string::npos);
  EXPECT_GE(elapsed, std::chrono::milliseconds(4500));
  EXPECT_LT(elapsed, std::chrono::seconds(15));
  EXPECT_EQ(server.requests().size(), 6u);
}

// A token holding CR or LF cannot go into a header. The run therefore stops with exit 1 before any
// request, and the error must quote neither half of the token. In the first case the option wins,
// so gh is never asked. A single trailing newline from gh is stripped, but an inner line break or
// a CR still counts.
TEST(GitHubEndToEnd, TokenThatCannotBeAHeaderEndsTheRunWithoutShowingIt) {
  struct Case {
    std::string name;
    std::vector<std::string> extra_args;
    std::string gh;
  };
  const std::vector<Case> cases = {
      {"option with a line break", {"--token", "SeCrEt\nhalf"}, "exit 1"},
      {"gh output with an inner line break", {}, "printf 'SeCrEt\\nhalf\\n'"},
      {"gh output with a carriage return", {}, "printf 'SeCrEt\\rhalf'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MockServer server;
    TempDir bin;
    bin.write("gh", fake_gh(c.gh), 0755);

    const RunResult run =
        run_plovrin(github_args(server, c.extra_args), {{"PATH", bin.path().string()}});

    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("error: ")) << run.err;
    EXPECT_EQ(run.err.find("SeCrEt"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("half"), std::string::npos) << run.err;
    EXPECT_TRUE(server.requests().empty());
  }
}

// Mode 0644 leaves the script non-executable, so starting gh fails. Unlike a gh that runs and then
// fails, this ends the run with exit 1 and no requests.
TEST(GitHubEndToEnd, GhThatCannotBeStartedEndsTheRun) {
  MockServer server;
  TempDir bin;
  bin.write("gh", fake_gh("printf 'gho_from_gh\\n'"), 0644);

  const RunResult run = run_plovrin(github_args(server), {{"PATH", bin.path().string()}});

  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("error: ")) << run.err;
  EXPECT_TRUE(server.requests().empty());
}

// A user name containing a space, tab, quote or non-ASCII character could add terms to the search
// query, so it is refused with exit 2 before any request. The error quotes the name with control
// and non-ASCII characters escaped: the tab shows as \t and the no-break space as \xa0.
TEST(GitHubEndToEnd, NameThatWouldAddSearchTermsIsRefusedBeforeAnyRequest) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"alice repo:victim/private", "'alice repo:victim/private'"},
      {"alice\tis:public", "'alice\\tis:public'"},
      {"al\"ice", "'al\"ice'"},
      {"al\u00a0ice", "'al\\xa0ice'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MockServer server;
    std::vector<std::string> args = github_args(server);
    // Index 1 holds the user name, as in the direct argument lists further down ("github", then
    // the user).
    args[1] = c.name;
    const RunResult run = run_plovrin(args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: no GitHub user can be named " + c.shown + "\n");
    EXPECT_TRUE(server.requests().empty());
  }
}

// A 403 with the rate-limit headers becomes "(rate limited)", and an HTML body becomes a JSON
// decode error. A 409 on one repository's commits is only a warning: the other repository still
// contributes its commits, and both repositories are still reported.
TEST(GitHubEndToEnd, FailedQueriesAreWarningsAndTheReportIsStillPrinted) {
  MockServer server;
  Reply not_json;
  not_json.body = "<html>unicorn</html>";
  not_json.content_type = "text/html";
  route_searches(server,
                 {{"authored",
                   fixture_reply("error_403_rate_limit_primary.json",
                                 403,
                                 {{"x-ratelimit-remaining", "0"}, {"x-ratelimit-limit", "60"}})},
                  {"reviewed", not_json}});
  server.on("GET",
            "/users/jacquev6/repos",
            json_reply({{{"full_name", "jacquev6/empty"}, {"pushed_at", "2020-03-11T00:00:00Z"}},
                        {{"full_name", "jacquev6/full"}, {"pushed_at", "2020-03-12T00:00:00Z"}}}));
  server.on("GET",
            "/repos/jacquev6/empty/commits",
            fixture_reply("error_409_empty_repository.quoted.json", 409));
  server.on("GET", "/repos/jacquev6/full/commits", fixture_reply("repo_commits.json"));

  const RunResult run = run_plovrin(github_args(server, {"--token", "t"}));

  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::string warnings = "\n\n" + WARNINGS_HEADING +
                               "\n  PRs authored: HTTP 403 (rate limited)\n" +
                               "  PRs reviewed: JSONDecodeError: ";
  const std::size_t at = run.out.find(warnings);
  ASSERT_NE(at, std::string::npos) << run.out;
  // The commit listing failure comes last, after the search and listing warnings.
  EXPECT_TRUE(run.out.ends_with("\n  commits (jacquev6/empty): HTTP 409\n")) << run.out;
  EXPECT_NE(run.out.find("Repositories modified (2)\n"), std::string::npos);
  EXPECT_NE(run.out.find("Commits pushed (2)\n  jacquev6/full: Fixing lint errors"),
            std::string::npos);
}

// Listing elements that are not JSON objects are dropped and counted in a warning. The search has
// two such items (a string and null), and the repository listing has one (an empty array). The
// count of one uses the singular wording.
TEST(GitHubEndToEnd, ListingElementsThatAreNoObjectsAreSkippedWithAWarning) {
  MockServer server;
  route_searches(server, {{"authored", json_reply({{"items", {"pr", nullptr}}})}});
  server.on("GET",
            "/users/jacquev6/repos",
            json_reply({{{"full_name", "jacquev6/full"}, {"pushed_at", "2020-03-12T00:00:00Z"}},
                        json::array()}));
  server.on("GET", "/repos/jacquev6/full/commits", fixture_reply("repo_commits.json"));

  const RunResult run = run_plovrin(github_args(server, {"--token", "t"}));

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("\n\n" + WARNINGS_HEADING +
                                "\n  PRs authored: skipped 2 elements that are not objects"
                                "\n  repositories: skipped an element that is not an object\n"))
      << run.out;
  EXPECT_NE(run.out.find("Repositories modified (1)\n  jacquev6/full"), std::string::npos);
  EXPECT_NE(run.out.find("Commits pushed (2)\n"), std::string::npos);
}

TEST(GitHubEndToEnd, HostileTextsReachTheTerminalCleanedOnTheirOwnLines) {
  // Puts the same text into a pull request's title and repository address, and into a repository's
  // name and description, so that the text reaches several parts of the report.
  const auto run_with = [](const std::string& text) {
    MockServer server;
    route_searches(server,
                   {{"authored",
                     json_reply({{"items",
                                  {{{"title", text},
                                    {"html_url", "https://github.com/o/r/pull/1"},
                                    {"state", "open"},
                                    {"repository_url", "https://api.github.com/repos/o/" + text},
                                    {"created_at", "2020-03-12T00:00:00Z"}}}}})}});
    // Its commit listing is not routed: the failure quotes the name in its label.
    server.on("GET",
              "/users/jacquev6/repos",
              json_reply({{{"full_name", "jacquev6/" + text},
                           {"description", text},
                           {"pushed_at", "2020-03-12T00:00:00Z"}}}));
    return run_plovrin(github_args(server, {"--token", "t"}));
  };
  const RunResult plain = run_with("plain");
  // The plain run is the baseline. Its repository's commit listing has no route, so the mock's 404
  // shows up as a warning labelled with the repository name.
  ASSERT_NE(plain.out.find("  commits (jacquev6/plain): HTTP 404"), std::string::npos) << plain.out;
  // Texts that cannot be carried in a JSON body fall back to the plain run.
  expect_clean_runs(
      [&](const std::string& text, bool fits_json) { return run_with(fits_json ? text : "plain"); },
      plain);
}

// The mock is destroyed before the run, so its address refuses connections. Each query ends in a
// ConnectError warning, yet the exit code stays 0 and the report is still printed.
TEST(GitHubEndToEnd, RefusedConnectionStillPrintsTheReport) {
  std::string address;
  {
    // The inner scope ends the server's life while keeping its URL.
    MockServer gone;
    address = gone.url();
  }
  const RunResult run = run_plovrin({"github", "alice", "--api-url", address, "--token", "t"});

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const std::string label : {"PRs authored",
                                  "PRs reviewed",
                                  "issues (reported)",
                                  "issues (commented)",
                                  "issues (assigned)",
                                  "repositories"}) {
    EXPECT_NE(run.out.find("\n  " + label + ": ConnectError: "), std::string::npos) << label;
  }
  // With no repository listing, no commit listing is tried, so the commit section shows zero
  // entries and "(none)".
  EXPECT_NE(run.out.find("Commits pushed (0)\n  (none)\n"), std::string::npos) << run.out;
}

// With no window options, the period runs from seven days before today to today, both inclusive,
// and the commit query ends at tomorrow's midnight. For example, if today is 2024-05-10: Period
// 2024-05-03 .. 2024-05-10, search created:2024-05-03..2024-05-10, since 2024-05-03T00:00:00Z,
// until 2024-05-11T00:00:00Z.
TEST(GitHubEndToEnd, DefaultWindowRunsFromSevenDaysAgoToTomorrow) {
  using namespace std::chrono;
  // Flooring to days gives today's midnight in UTC.
  const auto today_now = [] { return DateTime(floor<days>(system_clock::now())); };
  const DateTime today = today_now();
  MockServer server;
  route_searches(server, {});
  server.on("GET",
            "/users/alice/repos",
            json_reply({{{"full_name", "alice/today"}, {"pushed_at", iso_text(today) + "Z"}}}));
  server.on("GET", "/repos/alice/today/commits", json_reply(json::array()));

  const RunResult run = run_plovrin({"github", "alice", "--api-url", server.url(), "--token", "t"});
  // If midnight passed during the run, the program may have used the other day, so the test is
  // skipped rather than failed.
  if (today_now() != today) {
    GTEST_SKIP() << "the day changed during the run";
  }

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("Period: " + date_text(today - days(7)) + " .. " + date_text(today) +
                         " (UTC, inclusive)\n"),
            std::string::npos)
      << run.out;
  const std::vector<RecordedRequest> requests = server.requests();
  // Seven requests: five searches, the repository listing and one commit listing for the single
  // repository.
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(requests[0].param("q"),
            "author:alice type:pr created:" + date_text(today - days(7)) + ".." + date_text(today));
  EXPECT_EQ(requests[6].param("since"), date_text(today - days(7)) + "T00:00:00Z");
  EXPECT_EQ(requests[6].param("until"), date_text(today + days(1)) + "T00:00:00Z");
}

// What each request asked for: the path, and a search's first two terms.
std::vector<std::string> asked(const MockServer& server) {
  std::vector<std::string> asked;
  for (const RecordedRequest& request : server.requests()) {
    const std::string query = request.param("q").value_or("");
    // Keeps the query up to its second space. For example, "author:alice type:pr created:…"
    // becomes "search author:alice type:pr". With fewer than two spaces, find gives npos and
    // substr keeps the whole query.
    asked.push_back(request.path == "/search/issues"
                        ? "search " + query.substr(0, query.find(' ', query.find(' ') + 1))
                        : request.path);
  }
  return asked;
}

// Each --sections choice must send only the requests its sections need. Its output must equal the
// full run's report filtered to those sections, followed only by the warnings of the searches that
// were actually sent.
TEST(GitHubEndToEnd, ChosenSectionsAloneAreReportedAndQueried) {
  MockServer full_server;
  route_recorded_account(full_server);
  // One request at a time, so that they arrive in the order they are made.
  const RunResult full =
      run_plovrin(github_args(full_server, {"--token", "t", "--max-requests", "1"}));
  ASSERT_EQ(full.exit_code, 0) << full.err;
  // The full run's request list is the expected list for the case that names every section.
  const std::vector<std::string> every_request = asked(full_server);

  const std::string repos = "/users/jacquev6/repos";
  const std::string commits_a = "/repos/jacquev6/DrawTurksHead/commits";
  const std::string commits_b = "/repos/jacquev6/vincent-jacques.net/commits";
  const std::string heading = "\n" + WARNINGS_HEADING + "\n";
  // The searches cut short warn only when they are sent.
  const std::string reviews_cut = "  PRs reviewed: showing 5 of 1370 (first page only)\n";
  const std::string issues_cut = "  issues (commented): showing 5 of 553 (first page only)\n";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> titles;
    std::vector<std::string> requests;
    std::string warnings;
  } cases[] = {
      {{"--sections", "authored"},
       {"Pull requests authored"},
       {"search author:jacquev6 type:pr"},
       ""},
      {{"--sections", "reviewed"},
       {"Pull requests reviewed"},
       {"search reviewed-by:jacquev6 type:pr"},
       reviews_cut},
      {{"--sections", "issues"},
       {"Issues"},
       {"search author:jacquev6 type:issue",
        "search commenter:jacquev6 type:issue",
        "search assignee:jacquev6 type:issue"},
       issues_cut},
      // The listing of repositories feeds both sections; commits need it.
      {{"--sections", "repositories"}, {"Repositories modified"}, {repos}, ""},
      {{"--sections", "commits"}, {"Commits pushed"}, {repos, commits_a, commits_b}, ""},
      // The report's order, not the order typed; the option may come twice.
      {{"--sections", "commits", "--sections", "reviewed,authored"},
       {"Pull requests authored", "Pull requests reviewed", "Commits pushed"},
       {"search author:jacquev6 type:pr",
        "search reviewed-by:jacquev6 type:pr",
        repos,
        commits_a,
        commits_b},
       reviews_cut},
      // Every section by default; "all" adds those that are not (see the
      // sample week's test).
      {{"--sections", "issues,commits,repositories,reviewed,authored"},
       {"Pull requests authored",
        "Pull requests reviewed",
        "Issues",
        "Repositories modified",
        "Commits pushed"},
       every_request,
       reviews_cut + issues_cut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    MockServer server;
    route_recorded_account(server);
    std::vector<std::string> extra{"--token", "t", "--max-requests", "1"};
    extra.insert(extra.end(), c.args.begin(), c.args.end());
    const RunResult run = run_plovrin(github_args(server, extra));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The full run's text is cut at its warnings heading, so each case's expected text is the
    // chosen sections followed by that case's own warnings only.
    const std::size_t warned = full.out.find(heading);
    EXPECT_EQ(run.out,
              only_sections(full.out.substr(0, warned), c.titles) +
                  (c.warnings.empty() ? "" : heading + c.warnings));
    EXPECT_EQ(asked(server), c.requests);
  }
}

} // namespace
} // namespace plovrin::testing::github
