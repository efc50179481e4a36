#include <sources/gitlab/entries.hpp>
#include <sources/gitlab/source.hpp>
#include <support/entry_data.hpp>
#include <support/hostile_text.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "mock.hpp"
#include "sample_week.hpp"

namespace plovrin::sources::gitlab {
namespace {

using nlohmann::json;
using plovrin::testing::ExpectedEntry;

TEST(GitLabEntryData, CapturedWeekEntriesCarryTheFactsTheyShow) {
  plovrin::testing::MockServer server;
  plovrin::testing::gitlab::serve_captured_week(server, "");
  GitLabSource source(mock_options(server.url(), "glpat-123"));
  const Findings report = source.collect(
      {"John_Smith"}, Window{make_datetime(2024, 11, 29), make_datetime(2024, 12, 10)}, {});

  const std::string gitlapi = "https://gitlab.com/jordilin/gitlapi";
  const std::vector<ExpectedEntry> expected{
      {"Merge requests authored",
       0,
       {.kind = EntryKind::merge_request,
        .title = "Draft: Test pipeline webhook",
        .url = "https://gitlab.com/Cogitri/test-project-webhook/-/merge_requests/1",
        .date = make_datetime(2020, 7, 4, 21, 17, 55, 655000),
        .repository = "Cogitri/test-project-webhook",
        .number = 1,
        .reference = "Cogitri/test-project-webhook!1",
        .state = "opened"}},
      {"Merge requests approved",
       0,
       {.kind = EntryKind::approval,
        .title = "Add the road editor",
        .url = gitlapi + "/-/merge_requests/33",
        .date = make_datetime(2024, 12, 9, 13),
        .repository = "jordilin/gitlapi",
        .number = 33,
        .reference = "jordilin/gitlapi!33"}},
      // Reported: dated by its creation, which the reported query asks by.
      {"Issues",
       0,
       {.kind = EntryKind::issue,
        .title = "thdf",
        .url = "https://gitlab.com/profclems/glab/-/issues/3",
        .date = make_datetime(2020, 7, 24, 19, 57, 12, 481000),
        .repository = "profclems/glab",
        .number = 3,
        .reference = "profclems/glab#3",
        .state = "opened",
        .roles = {"assigned", "reported"}}},
      // Assigned only: dated by its last update; the service gave no state.
      {"Issues",
       1,
       {.kind = EntryKind::issue,
        .title = "Assigned only",
        .url = gitlapi + "/-/issues/5",
        .date = make_datetime(2024, 12, 8, 10),
        .repository = "jordilin/gitlapi",
        .number = 5,
        .reference = "jordilin/gitlapi#5",
        .roles = {"assigned"}}},
      {"Commits pushed",
       0,
       {.kind = EntryKind::push,
        .title = "tests: extend screen width for button accessibility during gui tests",
        .date = make_datetime(2024, 12, 9, 12, 5, 25, 469000),
        .repository = "jordilin/gitlapi",
        .branch = "Drawing-Roads",
        .sha = "2d127c693d3cf084d60a7a72e62d51c969a9eb23",
        .commits = 1}},
      {"Commits pushed",
       2,
       {.kind = EntryKind::push,
        .title = "feat: new junction creation on junction dragging with intersecting ...",
        .date = make_datetime(2024, 11, 29, 8, 48, 9, 109000),
        .repository = "jordilin/gitlapi",
        .branch = "integration",
        .sha = "38ca103ae6a91f2843430d9e9029b6fb35682b46",
        .commits = 64}},
  };
  plovrin::testing::expect_entry_data(report,
                                      {{"Merge requests authored", EntryKind::merge_request},
                                       {"Merge requests approved", EntryKind::approval},
                                       {"Issues", EntryKind::issue},
                                       {"Commits pushed", EntryKind::push}},
                                      expected);
}

TEST(GitLabEntryData, FactsLeftOutWhenTheServiceGivesNone) {
  const json tag_push = {{"created_at", "2024-03-07T01:00:00Z"},
                         {"push_data",
                          {{"commit_count", 0},
                           {"ref_type", "tag"},
                           {"ref", "v1"},
                           {"commit_to", nullptr},
                           {"commit_title", nullptr}}}};
  const struct {
    const char* what;
    ActivityEntry entry;
    EntryData expected;
  } cases[] = {
      {"bare merge request",
       merge_request_entry(json::object()),
       {.kind = EntryKind::merge_request, .title = "(untitled)"}},
      {"merge request merged while its state still says opened",
       merge_request_entry({{"state", "opened"},
                            {"merged_at", "2024-03-05T00:00:00Z"},
                            {"references", {{"full", "nested/group/app!7"}}}}),
       {.kind = EntryKind::merge_request,
        .title = "(untitled)",
        .repository = "nested/group/app",
        .state = "merged"}},
      {"approval in a project that gave no path",
       approval_entry({{"target_iid", 9}}, "project 4", ""),
       {.kind = EntryKind::approval, .title = "(untitled)", .number = 9}},
      {"push of a tag",
       push_entry(tag_push, "grp/app"),
       {.kind = EntryKind::push,
        .title = "tag v1 pushed",
        .date = make_datetime(2024, 3, 7, 1),
        .repository = "grp/app"}},
      {"push without push data",
       push_entry(json::object(), "project ?"),
       {.kind = EntryKind::push, .title = "(no message)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.entry.data, c.expected);
  }
}

TEST(GitLabEntryData, TextsAreCleanedLikeTheLinesThatShowThem) {
  // Built in memory, a JSON text may hold what no JSON body could.
  for (const plovrin::testing::HostileText& hostile : plovrin::testing::hostile_texts()) {
    SCOPED_TRACE(hostile.name);
    const ActivityEntry entry =
        merge_request_entry({{"iid", 8},
                             {"title", hostile.text},
                             {"state", hostile.text},
                             {"references", {{"full", hostile.text + "!8"}}},
                             {"web_url", hostile.text}});
    const EntryData& data = entry.data;
    plovrin::testing::expect_clean_data(data);
    ASSERT_TRUE(data.state && data.url && data.repository);
    EXPECT_EQ(entry.lines()[0].facts[0], "[" + *data.state + "] !8 " + data.title);
    EXPECT_EQ(entry.lines()[1].facts[0], *data.repository + "!8");
    EXPECT_EQ(entry.lines()[3].facts[0], *data.url);
  }
}

} // namespace
} // namespace plovrin::sources::gitlab
