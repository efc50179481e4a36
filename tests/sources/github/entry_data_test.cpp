/*
 * Checks the structured EntryData behind each GitHub entry, not only its printed text: kind,
 * title, URL, date, repository, number, reference, state, roles, branch and sha. The first test
 * drives GitHubSource in-process against the mock with the recorded account and spot-checks
 * entries by section and position within that section. The other tests build entries directly from
 * hand-written JSON. They check how an issue's date depends on its roles, which facts stay unset
 * when the service gives none, and that data texts are cleaned the same way as the lines that show
 * them.
 */
#include <sources/github/entries.hpp>
#include <sources/github/source.hpp>
#include <support/entry_data.hpp>
#include <support/hostile_text.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mock.hpp"

namespace plovrin::sources::github {
namespace {

using plovrin::testing::ExpectedEntry;
using plovrin::testing::MockServer;

TEST(GitHubEntryData, RecordedAccountEntriesCarryTheFactsTheyShow) {
  MockServer server;
  plovrin::testing::github::route_recorded_account(server);
  // The source runs in-process against the mock, with the API address taken from the server.
  GitHubSource source(GitHubOptions{.token = "t0ken", .api_url = server.url() + "/"});
  const Findings report = source.collect(
      {"jacquev6"}, Window{make_datetime(2020, 3, 10), make_datetime(2020, 3, 23)}, {});

  const std::string temp = "kgromov/temp-testSearchPullRequests";
  const std::string octokit =
      "octokit-fixture-org/tmp-scenario-search-issues-20220719044045959-jlcli";
  // Each expected entry gives a section title, an index within that section, and the complete
  // data. Repository and number come from the item's addresses, and reference joins them as
  // "owner/repo#number". A commit's repository is the listed repository it was fetched from, even
  // when its URL points elsewhere.
  const std::vector<ExpectedEntry> expected{
      {"Pull requests authored",
       0,
       {.kind = EntryKind::pull_request,
        .title = "Temp merged PR",
        .url = "https://github.com/" + temp + "/pull/2",
        .date = make_datetime(2023, 11, 11, 0, 45, 22),
        .repository = temp,
        .number = 2,
        .reference = temp + "#2",
        .state = "merged"}},
      {"Pull requests authored",
       1,
       {.kind = EntryKind::pull_request,
        .title = "Temp draft PR",
        .url = "https://github.com/" + temp + "/pull/1",
        .date = make_datetime(2023, 11, 11, 0, 45, 20),
        .repository = temp,
        .number = 1,
        .reference = temp + "#1",
        .state = "open"}},
      // Merged, but a review shows the state the service gives.
      {"Pull requests reviewed",
       0,
       {.kind = EntryKind::pull_request_review,
        .title = "Chore(deps): Bump org.jacoco:jacoco-maven-plugin from 0.8.13 to 0.8.14",
        .url = "https://github.com/hub4j/github-api/pull/2193",
        .date = make_datetime(2026, 2, 10, 7, 47, 33),
        .repository = "hub4j/github-api",
        .number = 2193,
        .reference = "hub4j/github-api#2193",
        .state = "closed"}},
      {"Issues",
       0,
       {.kind = EntryKind::issue,
        .title = "Sesame seeds split without a pop!",
        .url = "https://github.com/" + octokit + "/issues/2",
        .date = make_datetime(2022, 7, 19, 4, 40, 52),
        .repository = octokit,
        .number = 2,
        .reference = octokit + "#2",
        .state = "open",
        .roles = {"assigned", "reported"}}},
      {"Issues",
       2,
       {.kind = EntryKind::issue,
        .title = "Add new DYNAMIC event to GHEvent enum",
        .url = "https://github.com/hub4j/github-api/issues/2150",
        .date = make_datetime(2025, 10, 23, 0, 51, 33),
        .repository = "hub4j/github-api",
        .number = 2150,
        .reference = "hub4j/github-api#2150",
        .state = "closed",
        .roles = {"commented"}}},
      {"Repositories modified",
       0,
       {.kind = EntryKind::repository,
        .title = "jacquev6/DrawTurksHead",
        .url = "https://github.com/jacquev6/DrawTurksHead",
        .date = make_datetime(2020, 3, 22, 14, 23, 52),
        .repository = "jacquev6/DrawTurksHead",
        .branch = "master"}},
      {"Commits pushed",
       0,
       {.kind = EntryKind::commit,
        .title = "Fixing lint errors in release branch",
        .url = "https://github.com/PyGithub/PyGithub/commit/"
               "0791cc7b1a706ab5d7c607ddff35de4d486ba3e9",
        .date = make_datetime(2023, 8, 28, 18, 27, 45),
        .repository = "jacquev6/DrawTurksHead",
        .sha = "0791cc7b1a706ab5d7c607ddff35de4d486ba3e9"}},
      {"Commits pushed",
       2,
       {.kind = EntryKind::commit,
        .title = "[maven-release-plugin] prepare for next development iteration",
        .url = "https://github.com/jenkinsci/jenkins/commit/"
               "1cccddb22e305397151b2b7b87b4b47d74ca337b",
        .date = make_datetime(2008, 1, 30, 9, 0, 9),
        .repository = "jacquev6/vincent-jacques.net",
        .sha = "1cccddb22e305397151b2b7b87b4b47d74ca337b"}},
  };
  // The section titles passed here also give each section's entry kind, which every entry in it
  // must carry.
  plovrin::testing::expect_entry_data(report,
                                      {{"Pull requests authored", EntryKind::pull_request},
                                       {"Pull requests reviewed", EntryKind::pull_request_review},
                                       {"Issues", EntryKind::issue},
                                       {"Repositories modified", EntryKind::repository},
                                       {"Commits pushed", EntryKind::commit}},
                                      expected);
}

// An issue found as reported is dated by created_at, even alongside other roles. One found as
// commented, without reported, is dated by updated_at. For this hit that gives 2024-05-01 and
// 2024-05-07 respectively.
TEST(GitHubEntryData, IssueIsDatedByTheSearchThatSelectedIt) {
  const json hit = {{"number", 4},
                    {"title", "t"},
                    {"created_at", "2024-05-01T00:00:00Z"},
                    {"updated_at", "2024-05-07T00:00:00Z"}};
  const struct {
    RoleSet roles;
    DateTime date;
  } cases[] = {
      {{"reported"}, make_datetime(2024, 5, 1)},
      {{"assigned", "reported"}, make_datetime(2024, 5, 1)},
      {{"commented"}, make_datetime(2024, 5, 7)},
      {{"assigned", "commented"}, make_datetime(2024, 5, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(role_list(c.roles));
    EXPECT_EQ(issue_entry(issue_record(hit), c.roles).data.date, c.date);
  }
}

// Facts the service does not give stay unset in the data, even where the printed text shows a
// placeholder. Only the title keeps its placeholder. A repository address with just an owner gives
// no repository, the text "12" is read as the number 12, and an empty state, a null default branch
// and a numeric sha are all left out.
TEST(GitHubEntryData, FactsLeftOutWhenTheServiceGivesNone) {
  const json commit = {{"sha", 1234}, {"commit", {{"message", "m"}}}};
  const struct {
    const char* what;
    ActivityEntry entry;
    EntryData expected;
  } cases[] = {
      {"bare pull request",
       pull_request_entry(json::object()),
       {.kind = EntryKind::pull_request, .title = "(untitled)"}},
      {"repository address of another shape",
       review_entry({{"repository_url", "https://api.github.com/repos/only-owner"},
                     {"number", "12"},
                     {"state", ""}}),
       {.kind = EntryKind::pull_request_review, .title = "(untitled)", .number = 12}},
      {"repository known by its short name only",
       repository_entry({{"name", "tool"}, {"default_branch", nullptr}}, make_datetime(2024, 5, 2)),
       {.kind = EntryKind::repository, .title = "tool", .date = make_datetime(2024, 5, 2)}},
      {"sha that is not text",
       commit_entry("a/b", commit),
       {.kind = EntryKind::commit, .title = "m", .repository = "a/b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.entry.data, c.expected);
  }
}

TEST(GitHubEntryData, TextsAreCleanedLikeTheLinesThatShowThem) {
  // Built in memory, a JSON text may hold what no JSON body could.
  for (const plovrin::testing::HostileText& hostile : plovrin::testing::hostile_texts()) {
    SCOPED_TRACE(hostile.name);
    // One text serves as a repository's name too, so it holds no slash.
    std::string text = hostile.text;
    // A slash would split the name inside the repository address, so each slash is replaced first.
    std::replace(text.begin(), text.end(), '/', '|');
    const ActivityEntry entry =
        pull_request_entry({{"title", text},
                            {"state", text},
                            {"html_url", "https://github.com/" + text},
                            {"repository_url", "https://api.github.com/repos/o/" + text}});
    const EntryData& data = entry.data;
    plovrin::testing::expect_clean_data(data);
    ASSERT_TRUE(data.state && data.url && data.repository);
    EXPECT_EQ(entry.lines()[0].facts[0], "[" + *data.state + "] " + data.title);
    EXPECT_EQ(entry.lines()[2].facts[0], *data.url);
    // The title and the repository name come from the same text, so the cleaned repository must be
    // "o/" followed by the cleaned title.
    EXPECT_EQ("o/" + data.title, *data.repository);
  }
}

} // namespace
} // namespace plovrin::sources::github
