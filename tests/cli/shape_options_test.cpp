#include <support/four_services.hpp>
#include <support/run_in_process.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace plovrin::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// --tz, --include and --exclude, and their config keys, through the program.
class ShapeOptions : public FourServices {
protected:
  ShapeOptions() {
    const auto repo = [](const std::string& name) {
      return nlohmann::json{{"full_name", name},
                            {"html_url", "https://github.com/" + name},
                            {"pushed_at", "2024-03-05T10:00:00Z"},
                            {"default_branch", "main"}};
    };
    github.on("GET",
              "/users/alice/repos",
              github::json_reply(nlohmann::json::array(
                  {repo("alice/keep-me"), repo("alice/Kept-too"), repo("debian/dpkg")})));
  }

  static std::string period_line(const std::string& out) {
    const auto start = out.find("Period: ");
    return start == std::string::npos ? "" : out.substr(start, out.find('\n', start) - start);
  }
};

TEST_F(ShapeOptions, TimeZoneCountsTheWindowsDaysAndNamesTheZone) {
  const RunResult berlin = single("bts", "", {"--tz", "Europe/Berlin"});
  ASSERT_EQ(berlin.exit_code, 0) << berlin.err;
  EXPECT_EQ(period_line(berlin.out), "Period: 2024-03-03 .. 2024-03-10 (Europe/Berlin, inclusive)");
  const RunResult utc = single("bts");
  EXPECT_EQ(period_line(utc.out), "Period: 2024-03-03 .. 2024-03-10 (UTC, inclusive)");
  // Bug 10 was filed at midnight UTC on 5 March: still the 4th in New York.
  EXPECT_THAT(utc.out, HasSubstr("created 2024-03-05"));
  const RunResult new_york = single("bts", "", {"--tz", "America/New_York"});
  EXPECT_THAT(new_york.out, HasSubstr("created 2024-03-04"));
  EXPECT_THAT(single("bts", "", {"--tz", "America/New_York", "--format", "markdown"}).out,
              HasSubstr("2024-03-04"));

  const nlohmann::json document =
      nlohmann::json::parse(single("bts", "", {"--tz", "Asia/Tokyo", "--format", "json"}).out);
  EXPECT_EQ(document["since"], "2024-03-02T15:00:00Z");
  EXPECT_EQ(document["until"], "2024-03-10T15:00:00Z");
  EXPECT_EQ(document["timezone"], "Asia/Tokyo");
  EXPECT_FALSE(
      nlohmann::json::parse(single("bts", "", {"--format", "json"}).out).contains("timezone"));
}

TEST_F(ShapeOptions, SearchesByDayAskForTheZonesDaysAsInstants) {
  const RunResult result = single("github", "", {"--tz", "Europe/Berlin"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::vector<std::string> queries;
  for (const RecordedRequest& request : github.requests()) {
    if (request.path == "/search/issues") {
      queries.push_back(request.param("q").value_or(""));
    }
  }
  ASSERT_FALSE(queries.empty());
  for (const std::string& query : queries) {
    EXPECT_THAT(query, HasSubstr(":2024-03-02T23:00:00+00:00..2024-03-10T22:59:59+00:00"));
  }
}

TEST_F(ShapeOptions, LastWeekOnAMondayJustAfterMidnightIsTheZonesWeekBefore) {
  // Monday 2024-03-11 00:30 in Berlin: still Sunday in UTC.
  const auto monday_berlin = [](cli::RunContext& context) {
    context.now = [] {
      return std::chrono::system_clock::time_point{make_datetime(2024, 3, 10, 23, 30)};
    };
  };
  const std::vector<std::string> args{
      "bts", "alice@example.org", "--soap-url", bts.soap_url(), "--period", "last-week"};
  std::vector<std::string> in_berlin = args;
  in_berlin.insert(in_berlin.end(), {"--tz", "Europe/Berlin"});
  const InProcessRun berlin = run_in_process(in_berlin, monday_berlin);
  ASSERT_EQ(berlin.status, 0) << berlin.err;
  EXPECT_EQ(period_line(berlin.out), "Period: 2024-03-04 .. 2024-03-10 (Europe/Berlin, inclusive)");
  const InProcessRun utc = run_in_process(args, monday_berlin);
  EXPECT_EQ(period_line(utc.out), "Period: 2024-02-26 .. 2024-03-03 (UTC, inclusive)");
}

TEST_F(ShapeOptions, AnUnknownZoneIsAUsageErrorWithTheCloseName) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"bts", "a@b.c", "--tz", "Europe/Berln"},
        std::vector<std::string>{"report", "--tz", "Europe/Berln"}}) {
    const RunResult result = run_plovrin(args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err,
                HasSubstr("unknown time zone 'Europe/Berln' (did you mean 'Europe/Berlin'?)"));
  }
  const RunResult in_file = report("[defaults]\ntimezone = \"Mars/Olympus\"\n\n" + bts_entry());
  EXPECT_EQ(in_file.exit_code, 2);
  EXPECT_THAT(in_file.err, HasSubstr("config.toml:2:12: unknown time zone 'Mars/Olympus'"));
}

TEST_F(ShapeOptions, AccountsKeepTheirOwnZoneUnlessTheCommandLineGivesOne) {
  const std::string config = "[defaults]\ntimezone = \"Asia/Tokyo\"\n\n" +
                             github_entry("timezone = \"Europe/Berlin\"") + bts_entry();
  const RunResult own = report(config, {"--format", "json"});
  ASSERT_EQ(own.exit_code, 0) << own.err;
  const nlohmann::json document = nlohmann::json::parse(own.out);
  EXPECT_EQ(document["timezone"], "Asia/Tokyo");
  EXPECT_EQ(document["since"], "2024-03-02T15:00:00Z");
  EXPECT_EQ(document["reports"][0]["timezone"], "Europe/Berlin");
  EXPECT_EQ(document["reports"][0]["since"], "2024-03-02T23:00:00Z");
  EXPECT_EQ(document["reports"][1]["timezone"], "Asia/Tokyo");
  EXPECT_FALSE(document["reports"][1].contains("since"));

  const RunResult overridden = report(config, {"--tz", "UTC"});
  ASSERT_EQ(overridden.exit_code, 0) << overridden.err;
  EXPECT_THAT(overridden.out, Not(HasSubstr("Berlin")));
  EXPECT_THAT(overridden.out, Not(HasSubstr("Tokyo")));
}

TEST_F(ShapeOptions, FiltersKeepAndDropEntriesByRepository) {
  const struct {
    std::vector<std::string> options;
    std::string config; // the github account's own keys
    std::vector<std::string> kept;
    std::vector<std::string> dropped;
  } cases[] = {
      {{}, "", {"alice/keep-me", "alice/Kept-too", "debian/dpkg"}, {}},
      {{"--include", "alice/ke*"}, "", {"alice/keep-me", "alice/Kept-too"}, {"debian/dpkg"}},
      {{"--include", "alice/*", "--exclude", "*TOO"},
       "",
       {"alice/keep-me"},
       {"alice/Kept-too", "debian/dpkg"}},
      {{}, "include = \"debian/*\"", {"debian/dpkg"}, {"alice/keep-me"}},
      {{}, "exclude = [\"debian/*\", \"*/kept-*\"]", {"alice/keep-me"}, {"debian/dpkg"}},
      // The command line's patterns replace the file's.
      {{"--include", "debian/*"}, "include = \"alice/*\"", {"debian/dpkg"}, {"alice/keep-me"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options) + " " + c.config);
    const RunResult result = c.config.empty() ? single("github", "", c.options)
                                              : report(github_entry(c.config), c.options);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    for (const std::string& name : c.kept) {
      EXPECT_THAT(result.out, HasSubstr("https://github.com/" + name + "\n"));
    }
    for (const std::string& name : c.dropped) {
      EXPECT_THAT(result.out, Not(HasSubstr("https://github.com/" + name + "\n")));
    }
  }
}

TEST_F(ShapeOptions, OnlyABugTrackerAccountTakesAListOfUsers) {
  const RunResult listed =
      report("[[account]]\ntype = \"bts\"\nuser = [\"alice@example.org\", \"alice@debian.org\"]\n"
             "soap-url = \"" +
             bts.soap_url() + "\"\n");
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_THAT(listed.out,
              HasSubstr("Activity report — debian-bts / ~alice@example.org, alice@debian.org\n"));

  const RunResult refused = report("[[account]]\ntype = \"github\"\nuser = [\"alice\", \"bob\"]\n");
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_THAT(refused.err, HasSubstr("config.toml:3:8: user must be a string"));
  const RunResult empty = report("[[account]]\ntype = \"bts\"\nuser = []\n");
  EXPECT_EQ(empty.exit_code, 2);
  EXPECT_THAT(empty.err, HasSubstr("config.toml:3:8: user must name at least one"));
}

} // namespace
} // namespace plovrin::testing
