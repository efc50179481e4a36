/*
 * Runs the Launchpad source against a loopback mock that serves jdoe's sample week, and checks the
 * structured data of each expected entry, section by section. A second test puts each hostile text
 * into a bug entry and a merge proposal entry. It checks that the stored data is cleaned and that
 * the shown lines carry the same cleaned values.
 */
#include <sources/launchpad/entries.hpp>
#include <sources/launchpad/source.hpp>
#include <support/entry_data.hpp>
#include <support/hostile_text.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mock.hpp"
#include "sample_week.hpp"

namespace plovrin::sources::launchpad {
namespace {

using plovrin::testing::CODE;
using plovrin::testing::ExpectedEntry;

TEST(LaunchpadEntryData, WeekEntriesCarryTheFactsTheyShow) {
  plovrin::testing::LaunchpadMock lp;
  // Sets the routes of jdoe's sample week on the mock, beyond the person and empty PPA routes the
  // mock answers by itself.
  plovrin::testing::serve_jdoe_week(lp);
  LaunchpadOptions options;
  options.anonymous = true;
  // Points the source at the mock's loopback root, so the run's requests go to the mock.
  options.service_root = lp.root();
  LaunchpadSource source(std::move(options));
  // Collects for the single user jdoe. The Tidy request, dated at the window's opening instant, is
  // expected below, so that instant counts as inside the window.
  const Findings report =
      source.collect({"jdoe"}, Window{make_datetime(2024, 3, 3), make_datetime(2024, 3, 11)}, {});

  // Prefix shared by the merge proposal addresses; each expected proposal appends its number.
  const std::string merge = CODE + "hello/+git/hello/+merge/";
  // Members left out of an expected entry keep their defaults, so the second proposal and the
  // scratch repository are built with no date, and bug 7 with no address.
  const std::vector<ExpectedEntry> expected{
      {"Merge proposals authored",
       0,
       {.kind = EntryKind::merge_proposal,
        .title = "Fix the build",
        .url = merge + "1",
        .date = make_datetime(2024, 3, 5, 10, 0, 0, 123456),
        .status = "Merged"}},
      {"Merge proposals authored",
       1,
       {.kind = EntryKind::merge_proposal,
        .title = "(no commit message)",
        .url = merge + "3",
        .status = "Needs review"}},
      {"New review requests received",
       0,
       {.kind = EntryKind::review_request,
        .title = "Add tests",
        .url = merge + "11",
        .date = make_datetime(2024, 3, 5, 9),
        .status = "Approved"}},
      // Shown as "[unknown]": the service gave no status.
      {"New review requests received",
       1,
       {.kind = EntryKind::review_request,
        .title = "Tidy",
        .url = merge + "14",
        .date = make_datetime(2024, 3, 3)}},
      {"Reviews performed",
       0,
       {.kind = EntryKind::review,
        .title = "Add tests",
        .url = merge + "11",
        .date = make_datetime(2024, 3, 7, 9),
        .status = "Approved"}},
      {"Repositories modified",
       0,
       {.kind = EntryKind::git_repository,
        .title = "lp:~jdoe/hello",
        .url = CODE + "hello/+git/hello",
        .date = make_datetime(2024, 3, 6, 8, 12, 44, 20311),
        .branch = "refs/heads/main"}},
      {"Repositories modified",
       1,
       {.kind = EntryKind::git_repository, .title = "scratch", .url = CODE + "+git/scratch"}},
      // Found by two roles; dated by the last update that put it in the week.
      {"Bugs",
       0,
       {.kind = EntryKind::bug,
        .title = "hello crashes on empty input",
        .url = "https://bugs.launchpad.net/bugs/101",
        .date = make_datetime(2024, 3, 7, 18, 22, 3),
        .repository = "hello (Ubuntu)",
        .number = 101,
        .reference = "bug 101",
        .roles = {"assigned", "reported"},
        .status = "Fix Released",
        .importance = "High"}},
      // Shown with the tracker's address, which is not the bug's own.
      {"Bugs",
       1,
       {.kind = EntryKind::bug,
        .title = "(untitled)",
        .date = make_datetime(2024, 3, 8),
        .repository = "hello (Ubuntu)",
        .number = 7,
        .reference = "bug 7",
        .roles = {"commented"},
        .status = "Fix Released",
        .importance = "High"}},
  };
  // The second argument pairs each section title with the entry kind expected for it.
  plovrin::testing::expect_entry_data(report,
                                      {{"Merge proposals authored", EntryKind::merge_proposal},
                                       {"New review requests received", EntryKind::review_request},
                                       {"Reviews performed", EntryKind::review},
                                       {"Repositories modified", EntryKind::git_repository},
                                       {"Bugs", EntryKind::bug}},
                                      expected);
}

// Each hostile text goes into every text field at once, so the cleaned fields must end up equal to
// one another; the repository, status and importance checks compare exactly that.
TEST(LaunchpadEntryData, TextsAreCleanedLikeTheLinesThatShowThem) {
  for (const plovrin::testing::HostileText& hostile : plovrin::testing::hostile_texts()) {
    // Labels any failure with the hostile case's name.
    SCOPED_TRACE(hostile.name);
    BugRef bug;
    bug.bug_id = 5;
    bug.title = hostile.text;
    bug.web_link = hostile.text;
    bug.task = {.target = hostile.text, .status = hostile.text, .importance = hostile.text};
    const ActivityEntry bug_item = bug_entry(bug, {"assigned"});
    plovrin::testing::expect_clean_data(bug_item.data);
    // The first line's first fact is the bracketed bug number before the cleaned title, e.g. "[#5]
    // " for bug_id 5.
    EXPECT_EQ(bug_item.lines()[0].facts[0], "[#5] " + bug_item.data.title);
    ASSERT_TRUE(bug_item.data.url);
    // The third line's first fact shows the cleaned address.
    EXPECT_EQ(bug_item.lines()[2].facts[0], *bug_item.data.url);
    // The task's facts are shown nowhere; they are cleaned all the same.
    EXPECT_EQ(bug_item.data.repository, bug_item.data.url);
    EXPECT_EQ(bug_item.data.status, bug_item.data.url);
    EXPECT_EQ(bug_item.data.importance, bug_item.data.url);

    MergeProposal proposal;
    proposal.web_link = hostile.text;
    proposal.commit_message = hostile.text;
    proposal.queue_status = hostile.text;
    const ActivityEntry proposal_item =
        merge_proposal_entry(proposal, EntryKind::review, std::nullopt, "");
    plovrin::testing::expect_clean_data(proposal_item.data);
    ASSERT_TRUE(proposal_item.data.status && proposal_item.data.url);
    EXPECT_EQ(proposal_item.lines()[0].facts[0],
              "[" + *proposal_item.data.status + "] " + proposal_item.data.title);
    EXPECT_EQ(proposal_item.lines()[2].facts[0], *proposal_item.data.url);
  }
}

} // namespace
} // namespace plovrin::sources::launchpad
