#include <support/run_binary.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plovrin::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(SectionsOption, UnknownNamesAreUsageErrorsWithTheCloseMatch) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"github", "alice", "--sections", "autored"},
       "plovrin github: error: unknown section 'autored' (did you mean 'authored'?)"},
      // Each command knows its own service's names only.
      {{"bts", "me@example.org", "--sections", "filed,authored"},
       "plovrin bts: error: unknown section 'authored'"},
      {{"gitlab", "alice", "--sections", "issues", "--sections", "reviewed"},
       "plovrin gitlab: error: unknown section 'reviewed'"},
      {{"launchpad", "alice", "--sections", "bug"},
       "plovrin launchpad: error: unknown section 'bug' (did you mean 'bugs'?)"},
      // `report` knows the names of every service.
      {{"report", "--sections", "bugs,owend"},
       "plovrin report: error: unknown section 'owend' (did you mean 'owned'?)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const RunResult result = run_plovrin(c.args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith("usage: plovrin " + c.args.front() + " [-h]"));
    EXPECT_THAT(result.err, EndsWith("\n" + c.error + "\n"));
  }
}

TEST(SectionsOption, TakesOneValueSoTheUserAfterItStaysTheUser) {
  const RunResult result = run_plovrin({"github", "--sections", "authored", "al ice"});
  // The name reaches the source, which refuses it (not the option, as a section).
  EXPECT_EQ(result.exit_code, 2) << result.err;
  EXPECT_THAT(result.err, HasSubstr("no GitHub user can be named 'al ice'"));
}

TEST(SectionsOption, HelpSectionsListsEachServicesSectionsInReportOrder) {
  const RunResult result = run_plovrin({"help", "sections"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(
      result.out,
      "Sections of each service, for --sections and the config file's sections (\"all\": every "
      "one; none chosen: those marked *):\n"
      "\n"
      "launchpad\n"
      "* authored          Merge proposals authored — Merge proposals the user created.\n"
      "* requested         New review requests received — Reviews the user was asked for in the "
      "window.\n"
      "* reviewed          Reviews performed — Merge proposals the user reviewed.\n"
      "* repositories      Repositories modified — The user's git repositories changed.\n"
      "* bugs              Bugs — Bugs the user reported, commented on or is assigned.\n"
      "  comments          Bugs commented on — Bugs the user commented on in the window; per bug "
      "found, one request more and one per page of its messages.\n"
      "  fixed             Bugs fixed — The user's bug tasks whose fix was committed or released "
      "in the window; one request per bug fixed.\n"
      "  merged            Merge proposals merged — The user's merge proposals merged in the "
      "window, whenever created.\n"
      "  ppa-uploads       PPA uploads — Source packages the user uploaded to their own PPAs in "
      "the window (not their teams'); one request for the PPAs and one per PPA.\n"
      "\n"
      "github\n"
      "* authored          Pull requests authored — Pull requests the user opened.\n"
      "* reviewed          Pull requests reviewed — Pull requests the user reviewed.\n"
      "* issues            Issues — Issues the user opened, commented on or is assigned.\n"
      "* repositories      Repositories modified — The user's repositories pushed to.\n"
      "* commits           Commits pushed — The user's commits in those repositories.\n"
      "  merged            Pull requests merged — The user's pull requests merged in the window "
      "(one search).\n"
      "  reviews           Reviews given — Each review the user gave, with its state (the public "
      "event stream: up to 3 requests, shared with comments and closed; 300 events, 30 days).\n"
      "  comments          Issues and pull requests commented on — Each item with the user's "
      "comments in the window (the event stream; one search when the window is older than the "
      "stream).\n"
      "  closed            Issues closed — Issues the user closed (the event stream).\n"
      "  contributions     Commits by repository — Each repository the user committed to, "
      "organisations included, with the count (one GraphQL request; needs a token).\n"
      "\n"
      "gitlab\n"
      "* authored          Merge requests authored — Merge requests the user opened.\n"
      "* approved          Merge requests approved — Merge requests the user approved.\n"
      "* issues            Issues — Issues the user opened or is assigned.\n"
      "* commits           Commits pushed — The user's pushes, by project.\n"
      "  comments          Comments — Issues, merge requests and commits the user commented on, "
      "with the count (from the events; +1 request per item whose event lacks its title).\n"
      "  merged            Merge requests merged — Merge requests the user merged, and their own "
      "opened in the window and merged (from the events and the authored listing; +1 request per "
      "missing title).\n"
      "  closed            Issues and merge requests closed — Issues and merge requests the user "
      "closed (from the events; +1 request per missing title).\n"
      "\n"
      "bts\n"
      "* filed             Bugs filed — Bugs the user submitted.\n"
      "* owned             Bugs owned, updated — Bugs the user owns that changed.\n"
      "  closed            Bugs closed — Bugs the user closed (1 get_bugs by correspondent, the "
      "shared status request, then 1 bug-log request per bug they closed that changed in or after "
      "the window).\n"
      "  corresponded      Bugs corresponded on — Bugs the user wrote to, with the count (1 "
      "get_bugs by correspondent, the shared status request, then 1 bug-log request per bug that "
      "changed in or after the window).\n"
      "\n"
      "uploads\n"
      "* uploads           Uploads — Debian uploads the user prepared or signed (with --archive "
      "debian or both).\n"
      "* closed-by-upload  Bugs closed by uploads — Debian bugs those uploads closed (with "
      "--archive debian or both).\n"
      "* ubuntu-uploads    Ubuntu uploads — Ubuntu uploads the user prepared or signed (with "
      "--archive ubuntu or both).\n");
}

TEST(SectionsOption, CompletionOffersTheNamesOfEachCommandAndAll) {
  const RunResult result = run_plovrin({"--completion", "fish"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const struct {
    std::string command;
    std::string names;
  } cases[] = {
      {"launchpad",
       "all authored requested reviewed repositories bugs comments fixed merged ppa-uploads"},
      {"github",
       "all authored reviewed issues repositories commits merged reviews comments closed "
       "contributions"},
      {"gitlab", "all authored approved issues commits comments merged closed"},
      {"bts", "all filed owned closed corresponded"},
      {"uploads", "all uploads closed-by-upload ubuntu-uploads"},
      {"report",
       "all authored requested reviewed repositories bugs comments fixed merged ppa-uploads issues "
       "commits reviews closed contributions approved filed owned corresponded uploads "
       "closed-by-upload ubuntu-uploads"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_THAT(result.out,
                HasSubstr("complete -c plovrin -n '__fish_seen_subcommand_from " + c.command +
                          "' -l sections -x -a '" + c.names + "'"));
  }
}

} // namespace
} // namespace plovrin::testing
