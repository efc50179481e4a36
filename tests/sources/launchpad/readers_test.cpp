/*
 * Unit tests for the Launchpad attribute readers and record builders, plus one test of fetching
 * linked objects. Most Resources are built by `entry` from inline JSON on a shared offline
 * WebService, so they only read attributes they already hold. The number, text and date readers
 * return std::nullopt for anything they cannot read, and the record readers fill in fixed
 * placeholders for missing fields. The last test points a WebService at a MockServer to count the
 * fetches made for linked objects.
 */
#include <net/errors.hpp>
#include <sources/launchpad/client.hpp>
#include <sources/launchpad/entries.hpp>
#include <sources/launchpad/readers.hpp>
#include <sources/launchpad/records.hpp>
#include <support/mock_server.hpp>

#include <gtest/gtest.h>

namespace plovrin::sources::launchpad {
namespace {

using nlohmann::json;
using plovrin::testing::MockServer;
using plovrin::testing::Reply;

// A client that is never asked to fetch anything.
WebService& offline_service() {
  // A function-local static, built on the first call and shared by every Resource made with
  // `entry`.
  static WebService service(resolve_service_root("production", "http://127.0.0.1:9/"),
                            AccessToken{"plovrin", "", ""});
  return service;
}

// Wraps `data` as a Resource on the offline service, for tests that only read attributes held in
// the JSON.
Resource entry(json data) { return Resource(std::move(data), "", offline_service()); }

TEST(LaunchpadReaders, WholeNumbers) {
  struct Case {
    json value;
    std::optional<long long> expected;
  };
  // Whole numbers and numeric strings are accepted; a string may have surrounding white space and
  // one leading sign. A floating number is cut toward zero (41.9 to 41, -41.9 to -41), but the
  // string "4.5" is rejected. Inner spaces, a doubled sign, an empty string, booleans, arrays and
  // null all give std::nullopt.
  const std::vector<Case> cases{
      {42, 42},
      {"42", 42},
      {" -7\n", -7},
      {"+5", 5},
      {41.9, 41},
      {-41.9, -41},
      {"abc", std::nullopt},
      {"4 2", std::nullopt},
      {"+-5", std::nullopt},
      {"", std::nullopt},
      {"4.5", std::nullopt},
      {true, std::nullopt},
      {json::array({1}), std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(number_attribute(entry({{"id", c.value}}), "id"), c.expected);
  }
  // An attribute that is absent reads as std::nullopt, the same as an unreadable one.
  EXPECT_EQ(number_attribute(entry({{"title", "x"}}), "id"), std::nullopt);
}

// Empty and null texts both read as absent, and a number reads as its decimal text. Dates are
// converted to UTC: 2024-03-11T01:00+02:00 becomes 2024-03-10 23:00. Non-date strings and numbers
// read as std::nullopt.
TEST(LaunchpadReaders, TextsAndDates) {
  const Resource bug = entry({{"title", "Crash"},
                              {"empty", ""},
                              {"none", nullptr},
                              {"count", 3},
                              {"date_created", "2024-03-11T01:00:00+02:00"},
                              {"date_closed", "2024-03-05T10:00:00.123456+00:00"},
                              {"date_last_updated", "not a date"},
                              {"date_fix_released", 17}});
  EXPECT_EQ(text_attribute(bug, "title"), "Crash");
  EXPECT_EQ(text_attribute(bug, "empty"), std::nullopt);
  EXPECT_EQ(text_attribute(bug, "none"), std::nullopt);
  EXPECT_EQ(text_attribute(bug, "missing"), std::nullopt);
  EXPECT_EQ(text_attribute(bug, "count"), "3");

  EXPECT_EQ(date_attribute(bug, "date_created"), make_datetime(2024, 3, 10, 23));
  EXPECT_EQ(date_attribute(bug, "date_closed"), make_datetime(2024, 3, 5, 10, 0, 0, 123456));
  EXPECT_EQ(date_attribute(bug, "date_last_updated"), std::nullopt);
  EXPECT_EQ(date_attribute(bug, "date_fix_released"), std::nullopt);
  EXPECT_EQ(date_attribute(bug, "date_missing"), std::nullopt);
  // A text attribute is no date-time, whatever it holds.
  EXPECT_EQ(date_attribute(entry({{"when", "2024-03-05T10:00:00Z"}}), "when"), std::nullopt);
}

// Missing or empty fields get placeholders. An empty web_link becomes "(no link)", a missing
// queue_status "unknown", an empty bug title "(untitled)", and a missing bug link the root of the
// bugs site. A non-numeric id reads as std::nullopt. The role given to read_bug becomes the bug's
// only role.
TEST(LaunchpadRecords, DefaultsFillWhatTheServiceLeftOut) {
  const MergeProposal proposal = read_merge_proposal(entry({{"web_link", ""}}));
  EXPECT_EQ(proposal.web_link, "(no link)");
  EXPECT_EQ(proposal.queue_status, "unknown");
  EXPECT_EQ(proposal.commit_message, std::nullopt);
  EXPECT_EQ(proposal.date_created, std::nullopt);

  const GitRepository repository = read_git_repository(entry(json::object()));
  EXPECT_EQ(repository.web_link, "(no link)");
  EXPECT_EQ(repository.name, std::nullopt);
  EXPECT_EQ(repository.display_name, std::nullopt);
  EXPECT_EQ(repository.default_branch, std::nullopt);

  const BugRef bug = read_bug(entry({{"title", ""}, {"id", "abc"}}), "reported");
  EXPECT_EQ(bug.title, "(untitled)");
  EXPECT_EQ(bug.web_link, "https://bugs.launchpad.net/");
  EXPECT_EQ(bug.bug_id, std::nullopt);
  EXPECT_EQ(bug.roles, RoleSet{"reported"});
}

// Each field comes from the attribute of the same name. In date_last_modified, ".020311" gives
// 20311 microseconds.
TEST(LaunchpadRecords, FieldsComeFromTheirAttributes) {
  const MergeProposal proposal =
      read_merge_proposal(entry({{"web_link", "https://code.launchpad.net/~j/+merge/1"},
                                 {"commit_message", "Fix"},
                                 {"queue_status", "Merged"},
                                 {"date_created", "2024-03-05T10:00:00+00:00"},
                                 {"date_merged", "2024-03-06T10:00:00+00:00"},
                                 {"date_review_requested", "2024-03-07T10:00:00+00:00"},
                                 {"date_reviewed", "2024-03-08T10:00:00+00:00"}}));
  EXPECT_EQ(proposal.web_link, "https://code.launchpad.net/~j/+merge/1");
  EXPECT_EQ(proposal.commit_message, "Fix");
  EXPECT_EQ(proposal.queue_status, "Merged");
  EXPECT_EQ(proposal.date_created, make_datetime(2024, 3, 5, 10));
  EXPECT_EQ(proposal.date_merged, make_datetime(2024, 3, 6, 10));
  EXPECT_EQ(proposal.date_review_requested, make_datetime(2024, 3, 7, 10));
  EXPECT_EQ(proposal.date_reviewed, make_datetime(2024, 3, 8, 10));

  const GitRepository repository =
      read_git_repository(entry({{"web_link", "https://code.launchpad.net/~j/+git/h"},
                                 {"name", "h"},
                                 {"display_name", "lp:~j/+git/h"},
                                 {"default_branch", "refs/heads/main"},
                                 {"date_last_modified", "2024-03-06T08:12:44.020311+00:00"},
                                 {"date_last_scanned", "2024-03-06T09:00:00+00:00"}}));
  EXPECT_EQ(repository.display_name, "lp:~j/+git/h");
  EXPECT_EQ(repository.name, "h");
  EXPECT_EQ(repository.default_branch, "refs/heads/main");
  EXPECT_EQ(repository.date_last_modified, make_datetime(2024, 3, 6, 8, 12, 44, 20311));
  EXPECT_EQ(repository.date_last_scanned, make_datetime(2024, 3, 6, 9));

  const BugRef bug = read_bug(entry({{"id", 42},
                                     {"title", "Crash"},
                                     {"web_link", "https://bugs.launchpad.net/bugs/42"},
                                     {"date_created", "2024-03-01T00:00:00+00:00"},
                                     {"date_last_updated", "2024-03-02T00:00:00Z"}}),
                              "assigned");
  // The id arrives as a JSON number here; in the defaults test the string "abc" gave std::nullopt.
  EXPECT_EQ(bug.bug_id, 42);
  EXPECT_EQ(bug.title, "Crash");
  EXPECT_EQ(bug.web_link, "https://bugs.launchpad.net/bugs/42");
  EXPECT_EQ(bug.date_created, make_datetime(2024, 3, 1));
  EXPECT_EQ(bug.date_last_updated, make_datetime(2024, 3, 2));
}

// The message is trimmed of white space at both ends, and its first line becomes the headline
// after the bracketed status. Trailing spaces inside that line stay ("Fix it   "). "\r" ends a
// line as well. An absent, empty or blank message gives "(no commit message)".
TEST(LaunchpadRecords, HeadlineOfAMergeProposal) {
  struct Case {
    std::optional<std::string> message;
    std::string status;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"\n\nFix the build\n\nA paragraph of detail.", "Merged", "[Merged] Fix the build"},
      {std::nullopt, "Needs review", "[Needs review] (no commit message)"},
      {"", "Approved", "[Approved] (no commit message)"},
      {" \n\t ", "Approved", "[Approved] (no commit message)"},
      {"Fix it   \nmore", "Merged", "[Merged] Fix it   "},
      {"  One line  ", "unknown", "[unknown] One line"},
      {"Windows\r\nline", "Queued", "[Queued] Windows"},
      // Every kind of line break counts as white space at the ends.
      {"\u2028\x1c\u0085Fix the build", "Merged", "[Merged] Fix the build"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // A default MergeProposal with only the two fields the headline reads.
    MergeProposal proposal;
    proposal.commit_message = c.message;
    proposal.queue_status = c.status;
    EXPECT_EQ(merge_proposal_headline(proposal), c.expected);
  }
}

// Two Resources with the same bug_link, read three times in all, cause a single request, so
// fetched objects are shared across Resources of one WebService. A null owner_link gives
// std::nullopt.
TEST(LaunchpadReaders, LinkedObjectIsFetchedOncePerRun) {
  MockServer server;
  server.on("GET", "/devel/bugs/7", Reply{.body = R"({"id": 7, "title": "Seven"})"});
  server.on("GET", "/devel/bugs/8", Reply{.status = 500, .body = "OopsError"});
  // The service root is the mock's URL, so "bug" is looked up through "bug_link" on the mock.
  WebService lp(resolve_service_root("production", server.url() + "/"),
                AccessToken{"plovrin", "", ""});
  const std::string bugs = server.url() + "/devel/bugs/";
  const Resource first(json{{"bug_link", bugs + "7"}}, "", lp);
  const Resource second(json{{"bug_link", bugs + "7"}, {"owner_link", nullptr}}, "", lp);

  for (const Resource* task : {&first, &second, &first}) {
    const auto bug = task->attribute("bug");
    ASSERT_TRUE(bug && std::holds_alternative<Resource>(bug->content));
    EXPECT_EQ(text_attribute(std::get<Resource>(bug->content), "title"), "Seven");
  }
  EXPECT_EQ(second.attribute("owner"), std::nullopt);
  EXPECT_EQ(server.requests().size(), 1u);

  // The 500 reply raises HttpStatusError and counts as the second request. The redacted tag link
  // raises Failure, and since the count stays at 2 it was refused without a request.
  const Resource broken(json{{"bug_link", bugs + "8"}}, "", lp);
  EXPECT_THROW(broken.attribute("bug"), net::HttpStatusError);
  const Resource redacted(json{{"bug_link", "tag:launchpad.net:2008:redacted"}}, "", lp);
  EXPECT_THROW(redacted.attribute("bug"), Failure);
  EXPECT_EQ(server.requests().size(), 2u);
}

} // namespace
} // namespace plovrin::sources::launchpad
