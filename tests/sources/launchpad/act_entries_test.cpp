#include <sources/launchpad/bug_comments.hpp>
#include <sources/launchpad/client.hpp>
#include <sources/launchpad/entries.hpp>
#include <support/entry_data.hpp>
#include <support/hostile_text.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plovrin::sources::launchpad {
namespace {

using nlohmann::json;

const DateTime SINCE = make_datetime(2024, 3, 3);
const DateTime UNTIL = make_datetime(2024, 3, 11);
const std::string JDOE = "https://api.launchpad.net/devel/~jdoe";

// A client that is never asked to fetch anything.
WebService& offline_service() {
  static WebService service(resolve_service_root("production", "http://127.0.0.1:9/"),
                            AccessToken{"plovrin", "", ""});
  return service;
}

Resource message(const std::string& owner, json when) {
  return Resource(
      json{{"owner_link", owner}, {"date_created", std::move(when)}}, "", offline_service());
}

TEST(LaunchpadBugComments, CountsThePersonsCommentsInTheWindowAfterTheDescription) {
  const Resource description = message(JDOE, "2024-03-05T00:00:00Z");
  struct Case {
    std::string name;
    std::vector<Resource> messages;
    std::int64_t count;
    OptionalDateTime latest;
  };
  const std::vector<Case> cases{
      {"no messages", {}, 0, std::nullopt},
      {"the description alone", {description}, 0, std::nullopt},
      {"comments of the person, in any order",
       {description,
        message(JDOE, "2024-03-09T00:00:00Z"),
        message(JDOE, "2024-03-03T00:00:00Z"),
        message(JDOE, "2024-03-10T23:59:59.999999Z")},
       3,
       make_datetime(2024, 3, 10, 23, 59, 59, 999999)},
      {"another person's comments",
       {description,
        message(JDOE + "x", "2024-03-06T00:00:00Z"),
        message("https://api.launchpad.net/devel/~alice", "2024-03-06T00:00:00Z")},
       0,
       std::nullopt},
      {"comments outside the window",
       {description,
        message(JDOE, "2024-03-02T23:59:59Z"),
        message(JDOE, "2024-03-11T00:00:00Z"),
        message(JDOE, "2024-03-12T00:00:00Z")},
       0,
       std::nullopt},
      {"comments without a date",
       {description, message(JDOE, nullptr), message(JDOE, "soon")},
       0,
       std::nullopt},
      {"a zone other than UTC",
       {description, message(JDOE, "2024-03-11T01:00:00+02:00")},
       1,
       make_datetime(2024, 3, 10, 23)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BugComments comments = comments_of(c.messages, JDOE, SINCE, UNTIL);
    EXPECT_EQ(comments.count, c.count);
    EXPECT_EQ(comments.latest, c.latest);
  }
}

BugRef bug_with(BugTask task) {
  BugRef bug;
  bug.bug_id = 42;
  bug.title = "Crash";
  bug.web_link = "https://bugs.launchpad.net/bugs/42";
  bug.task = std::move(task);
  return bug;
}

TEST(LaunchpadActEntries, FixesShowTheActsInTheWindowAndAreDatedByTheLater) {
  const OptionalDateTime before = make_datetime(2024, 3, 1);
  const OptionalDateTime monday = make_datetime(2024, 3, 4, 8);
  const OptionalDateTime friday = make_datetime(2024, 3, 8, 12);
  struct Case {
    std::string name;
    OptionalDateTime committed;
    OptionalDateTime released;
    std::vector<std::string> acts;
    OptionalDateTime date;
  };
  const std::vector<Case> cases{
      {"committed only", monday, std::nullopt, {"fix committed 2024-03-04"}, monday},
      {"released only", std::nullopt, friday, {"fix released 2024-03-08"}, friday},
      {"both", monday, friday, {"fix committed 2024-03-04", "fix released 2024-03-08"}, friday},
      {"committed before the window", before, friday, {"fix released 2024-03-08"}, friday},
      {"released at its end", monday, UNTIL, {"fix committed 2024-03-04"}, monday},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ActivityEntry entry = fix_entry(bug_with({.target = "hello (Ubuntu)",
                                                    .status = "Fix Released",
                                                    .importance = "High",
                                                    .web_link = "https://bugs.launchpad.net/u/42",
                                                    .date_fix_committed = c.committed,
                                                    .date_fix_released = c.released}),
                                          SINCE,
                                          UNTIL);
    std::vector<std::string> facts = c.acts;
    facts.insert(facts.end(), {"Fix Released", "High", "hello (Ubuntu)"});
    ASSERT_EQ(entry.lines().size(), 3u);
    EXPECT_EQ(entry.lines()[0].facts, std::vector<std::string>{"[#42] Crash"});
    EXPECT_EQ(entry.lines()[1].facts, facts);
    EXPECT_EQ(entry.lines()[2].facts, std::vector<std::string>{"https://bugs.launchpad.net/u/42"});
    EXPECT_EQ(entry.data,
              (EntryData{.kind = EntryKind::fix,
                         .title = "Crash",
                         .url = "https://bugs.launchpad.net/u/42",
                         .date = c.date,
                         .repository = "hello (Ubuntu)",
                         .number = 42,
                         .reference = "bug 42",
                         .status = "Fix Released",
                         .importance = "High"}));
  }
}

TEST(LaunchpadActEntries, AFixWithoutTaskFactsShowsTheBugsLink) {
  const ActivityEntry entry =
      fix_entry(bug_with({.date_fix_released = make_datetime(2024, 3, 5)}), SINCE, UNTIL);
  EXPECT_EQ(entry.lines()[1].facts,
            (std::vector<std::string>{"fix released 2024-03-05", "—", "—", "—"}));
  EXPECT_EQ(entry.lines()[2].facts, std::vector<std::string>{"https://bugs.launchpad.net/bugs/42"});
  EXPECT_EQ(entry.data.url, "https://bugs.launchpad.net/bugs/42");
}

TEST(LaunchpadActEntries, CommentsCountInWords) {
  for (const auto& [count, words] : std::vector<std::pair<std::int64_t, std::string>>{
           {1, "1 comment"}, {2, "2 comments"}, {11, "11 comments"}}) {
    const ActivityEntry entry =
        comment_entry(bug_with({.target = "hello"}), {count, make_datetime(2024, 3, 7, 9)});
    EXPECT_EQ(entry.lines()[1].facts, (std::vector<std::string>{words, "last 2024-03-07"}));
    EXPECT_EQ(entry.data.comments, count);
    EXPECT_EQ(entry.data.kind, EntryKind::comment);
    EXPECT_EQ(entry.data.date, make_datetime(2024, 3, 7, 9));
    EXPECT_EQ(entry.data.repository, "hello");
  }
}

TEST(LaunchpadActEntries, MergedProposalsCarryTheirMerge) {
  MergeProposal proposal;
  proposal.web_link = "https://code.launchpad.net/~jdoe/+merge/1";
  proposal.commit_message = "Fix it";
  proposal.queue_status = "Merged";
  proposal.date_created = make_datetime(2024, 2, 1);
  proposal.date_merged = make_datetime(2024, 3, 4, 12);
  const ActivityEntry entry = merged_proposal_entry(proposal);
  EXPECT_EQ(entry.lines()[0].facts, std::vector<std::string>{"[Merged] Fix it"});
  EXPECT_EQ(entry.lines()[1].facts,
            (std::vector<std::string>{"created 2024-02-01", "merged 2024-03-04"}));
  EXPECT_EQ(entry.data,
            (EntryData{.kind = EntryKind::merge,
                       .title = "Fix it",
                       .url = proposal.web_link,
                       .date = proposal.date_merged,
                       .status = "Merged",
                       .merged = proposal.date_merged}));
}

TEST(LaunchpadActEntries, TextsAreCleanedLikeTheLinesThatShowThem) {
  for (const plovrin::testing::HostileText& hostile : plovrin::testing::hostile_texts()) {
    SCOPED_TRACE(hostile.name);
    BugRef bug;
    bug.bug_id = 5;
    bug.title = hostile.text;
    bug.web_link = hostile.text;
    bug.task = {.target = hostile.text,
                .status = hostile.text,
                .importance = hostile.text,
                .web_link = hostile.text,
                .date_fix_committed = make_datetime(2024, 3, 5)};
    MergeProposal proposal;
    proposal.web_link = hostile.text;
    proposal.commit_message = hostile.text;
    proposal.queue_status = hostile.text;
    proposal.date_merged = make_datetime(2024, 3, 5);
    for (const ActivityEntry& entry : {comment_entry(bug, {1, make_datetime(2024, 3, 5)}),
                                       fix_entry(bug, SINCE, UNTIL),
                                       merged_proposal_entry(proposal)}) {
      plovrin::testing::expect_clean_data(entry.data);
      for (const EntryLine& line : entry.lines()) {
        for (const std::string& fact : line.facts) {
          plovrin::testing::expect_terminal_safe(fact);
        }
      }
      EXPECT_EQ(entry.lines().back().facts[0], entry.data.url.value_or(""));
    }
  }
}

} // namespace
} // namespace plovrin::sources::launchpad
