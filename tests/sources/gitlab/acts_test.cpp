#include <sources/gitlab/acts.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace plovrin::sources::gitlab {
namespace {

using nlohmann::json;

const json AT = "2024-03-05T10:00:00Z";

TEST(GitLabActs, EventsNameTheirActAndItem) {
  const struct {
    const char* what;
    json event;
    std::optional<ActKind> kind;
    const char* type;
    std::optional<long long> iid;
    const char* sha;
    const char* title;
  } cases[] = {
      {"comment on a merge request names the note's item, not the note",
       {{"action_name", "commented on"},
        {"target_type", "DiffNote"},
        {"target_iid", 900},
        {"target_title", "Speed up"},
        {"note", {{"noteable_type", "MergeRequest"}, {"noteable_iid", 4}}}},
       ActKind::comment,
       "MergeRequest",
       4,
       "",
       "Speed up"},
      {"comment on an issue",
       {{"action_name", "commented on"},
        {"target_type", "Note"},
        {"note", {{"noteable_type", "Issue"}, {"noteable_iid", "9"}}}},
       ActKind::comment,
       "Issue",
       9,
       "",
       ""},
      {"comment on a commit keeps its sha",
       {{"action_name", "commented on"},
        {"note",
         {{"noteable_type", "Commit"}, {"commit_id", "abc123"}, {"noteable_iid", nullptr}}}},
       ActKind::comment,
       "Commit",
       std::nullopt,
       "abc123",
       ""},
      {"comment on a snippet names nothing we list",
       {{"action_name", "commented on"}, {"note", {{"noteable_type", "Snippet"}}}},
       std::nullopt,
       "",
       std::nullopt,
       "",
       ""},
      {"comment without a note",
       {{"action_name", "commented on"}, {"target_type", "Note"}},
       std::nullopt,
       "",
       std::nullopt,
       "",
       ""},
      {"comment on a merge request without its number",
       {{"action_name", "commented on"}, {"note", {{"noteable_type", "MergeRequest"}}}},
       std::nullopt,
       "",
       std::nullopt,
       "",
       ""},
      {"merge",
       {{"action_name", "accepted"}, {"target_type", "MergeRequest"}, {"target_iid", 4}},
       ActKind::merge,
       "MergeRequest",
       4,
       "",
       ""},
      {"accepted on anything else is no merge",
       {{"action_name", "accepted"}, {"target_type", "Issue"}, {"target_iid", 4}},
       std::nullopt,
       "",
       std::nullopt,
       "",
       ""},
      {"close of an issue",
       {{"action_name", "closed"},
        {"target_type", "Issue"},
        {"target_iid", 3},
        {"target_title", "Old"}},
       ActKind::close,
       "Issue",
       3,
       "",
       "Old"},
      {"close of a merge request",
       {{"action_name", "closed"}, {"target_type", "MergeRequest"}, {"target_iid", 6}},
       ActKind::close,
       "MergeRequest",
       6,
       "",
       ""},
      {"close of a milestone",
       {{"action_name", "closed"}, {"target_type", "Milestone"}, {"target_iid", 1}},
       std::nullopt,
       "",
       std::nullopt,
       "",
       ""},
      {"close without a number",
       {{"action_name", "closed"}, {"target_type", "Issue"}, {"target_iid", nullptr}},
       std::nullopt,
       "",
       std::nullopt,
       "",
       ""},
      {"push is no act", {{"action_name", "pushed to"}}, std::nullopt, "", std::nullopt, "", ""},
      {"approval is no act",
       {{"action_name", "approved"}, {"target_type", "MergeRequest"}, {"target_iid", 4}},
       std::nullopt,
       "",
       std::nullopt,
       "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json event = c.event;
    event["project_id"] = 5;
    event["created_at"] = AT;
    const std::optional<Act> act = act_of(event);
    ASSERT_EQ(act.has_value(), c.kind.has_value());
    if (!act) {
      continue;
    }
    EXPECT_EQ(act->kind, *c.kind);
    EXPECT_EQ(act->target.project_id, 5);
    EXPECT_EQ(act->target.type, c.type);
    EXPECT_EQ(act->target.iid, c.iid);
    EXPECT_EQ(act->target.sha, c.sha);
    EXPECT_EQ(act->target.title, c.title);
    EXPECT_EQ(act->date, make_datetime(2024, 3, 5, 10));
  }
}

TEST(GitLabActs, ReferencesAndAddressesFollowTheItemType) {
  const struct {
    ActTarget target;
    const char* reference;
    const char* slug;
  } cases[] = {
      {{.type = "MergeRequest", .iid = 4}, "g/p!4", "merge_requests"},
      {{.type = "Issue", .iid = 9}, "g/p#9", "issues"},
      {{.type = "Commit", .sha = "0123456789abcdef"}, "g/p@01234567", "commit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(item_reference("g/p", c.target), c.reference);
    EXPECT_EQ(item_slug(c.target.type), c.slug);
  }
  EXPECT_EQ(item_slug("Snippet"), "");
}

} // namespace
} // namespace plovrin::sources::gitlab
