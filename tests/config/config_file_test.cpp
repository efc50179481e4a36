#include <support/four_services.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace plovrin::testing {
namespace {

// The config file read by `plovrin report`, against the loopback services.
class ConfigFile : public FourServices {};

TEST_F(ConfigFile, UnusableConfigEndsTheRunBeforeAnyRequest) {
  // Each case follows one valid account of four lines and an empty line.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"[[account]\n", "6:11: Error while parsing table header: expected ']', saw '\\n'"},
      {"colour = \"red\"\n", "6:1: unknown key 'colour' in a bts account"},
      {"[defaults]\nperid = \"last-week\"\n",
       "7:1: unknown key 'defaults.perid' (did you mean 'defaults.period'?)"},
      {"[defaults]\ncolour = \"red\"\n", "7:1: unknown key 'defaults.colour'"},
      {"[defualts]\nperiod = \"last-week\"\n",
       "6:2: unknown key 'defualts' (did you mean 'defaults'?)"},
      {"[[acount]]\ntype = \"bts\"\n", "6:3: unknown key 'acount' (did you mean 'account'?)"},
      {"[[account]]\ntype = \"gitlab\"\nuser = \"a\"\ntoken_env = \"X\"\n",
       "9:1: unknown key 'token_env' in a gitlab account (did you mean 'token-env'?)"},
      {"[[account]]\ntype = \"gitlab\"\nuser = \"a\"\ntokn-env = \"X\"\n",
       "9:1: unknown key 'tokn-env' in a gitlab account (did you mean 'token-env'?)"},
      {"[[account]]\ntype = \"github\"\nuser = \"a\"\napi_url = \"X\"\n",
       "9:1: unknown key 'api_url' in a github account (did you mean 'api-url'?)"},
      {"[[account]]\ntype = \"gitlab\"\nuser = \"a\"\ntimezon = \"UTC\"\n",
       "9:1: unknown key 'timezon' in a gitlab account (did you mean 'timezone'?)"},
      {"[[account]]\ntype = \"bts\"\nuser = \"a\"\ntoken-env = \"X\"\n",
       "9:1: unknown key 'token-env' in a bts account"},
      {"[[account]]\ntype = \"github\"\nuser = 7\n", "8:8: user must be a string"},
      {"[[account]]\ntype = \"github\"\nuser = \"\"\n", "8:8: user must not be empty"},
      {"[[account]]\ntype = \"launchpad\"\nuser = \"a\"\nanonymous = \"yes\"\n",
       "9:13: anonymous must be true or false"},
      {"[[account]]\ntype = \"github\"\nuser = \"a\"\ntoken-command = \"pass show gh\"\n",
       "9:17: token-command must be a list of strings: the program and its arguments"},
      {"[[account]]\ntype = \"gitea\"\nuser = \"a\"\n",
       "7:8: unknown account type 'gitea' (use github, gitlab, launchpad, bts or uploads)"},
      {"[[account]]\nuser = \"a\"\n",
       "6:1: account has no type (github, gitlab, launchpad, bts or uploads)"},
      {"[[account]]\ntype = \"gitlab\"\n", "6:1: account has no user"},
      {"[[account]]\nname = \"bts-2\"\ntype = \"github\"\nuser = \"b\"\n"
       "[[account]]\ntype = \"bts\"\nuser = \"c\"\n",
       "10:1: duplicate account name 'bts-2'"},
      {"[[account]]\nname = \"bts\"\ntype = \"github\"\nuser = \"b\"\n",
       "7:8: duplicate account name 'bts'"},
      {"[[account]]\nname = \"\"\ntype = \"github\"\nuser = \"b\"\n",
       "7:8: name must not be empty"},
      {"[defaults]\nperiod = \"fortnight\"\n",
       "7:10: unknown period 'fortnight': use today, yesterday, "
       "{this,last}-{week,month,quarter,year}, or a year, quarter, month or ISO week such as 2024, "
       "2024-Q1, 2024-03, 2024-W05"},
      {"[defaults]\nperiod = \"2021-W53\"\n", "7:10: 2021 has 52 ISO weeks"},
      {"[defaults]\nformat = \"html\"\n",
       "7:10: format must be one of text, markdown, json, not 'html'"},
      {"[defaults]\nformat = 1\n", "7:10: format must be a string"},
      {"[[account]]\ntype = \"gitlab\"\nuser = \"a\"\nurl = \"salsa.debian.org\"\n",
       "9:7: url must be an http:// or https:// address, not 'salsa.debian.org'"},
      {"[[account]]\ntype = \"launchpad\"\nuser = \"a\"\nservice = \"qastaging\"\n",
       "9:11: service must be one of production, staging, not 'qastaging'"},
      {"[[account]]\ntype = \"github\"\nuser = \"a\"\ntoken = \"ghp_x\"\n",
       "9:1: token is not read from the config file: use token-env (a variable to read) or "
       "token-command (a program that prints it)"},
      {"[[account]]\ntype = \"gitlab\"\nuser = \"a\"\ntoken-env = \"T\"\ntoken-command = [\"x\"]\n",
       "6:1: account has both token-env and token-command: keep one"},
      {"[defaults]\ntimeout = 0\n",
       "7:11: timeout must be a whole number of seconds from 1 to 86400"},
      {"[[account]]\ntype = \"github\"\nuser = \"a\"\ntimeout = \"5m\"\n",
       "9:11: timeout must be a whole number of seconds from 1 to 86400"},
  };
  const std::string file = (dir.path() / "config.toml").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const RunResult run = report(bts_entry() + c.text);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: " + file + ":" + c.message + "\n");
  }
  const RunResult top_level = report("colour = \"red\"\n" + bts_entry());
  EXPECT_EQ(top_level.exit_code, 2);
  EXPECT_EQ(top_level.err, "error: " + file + ":1:1: unknown key 'colour'\n");
  const RunResult empty = report("[defaults]\nperiod = \"last-week\"\n");
  EXPECT_EQ(empty.exit_code, 2);
  EXPECT_EQ(empty.err, "error: " + file + ":1:1: no [[account]] in the file\n");
  EXPECT_EQ(requests_seen(), 0u);
}

TEST_F(ConfigFile, TextOfTheFileInAnErrorIsOneCleanLineOfReadableLength) {
  const std::string file = (dir.path() / "config.toml").string();
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      // Line breaks become blanks; other controls the replacement character.
      {"\"col\\nour\\u001b[2J\" = 1\n",
       "6:1: unknown key 'col our\xEF\xBF\xBD[2J' in a bts account"},
      {"[[account]]\nname = \"a\\r\\nb\"\ntype = \"bts\"\nuser = \"c\"\n"
       "[[account]]\nname = \"a\\r\\nb\"\ntype = \"github\"\nuser = \"c\"\n",
       "11:8: duplicate account name 'a b'"},
      {"[defaults]\nformat = \"html\\u0085x\"\n",
       "7:10: format must be one of text, markdown, json, not 'html x'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const RunResult run = report(bts_entry() + c.text);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "error: " + file + ":" + c.message + "\n");
  }

  // A key far too long to read is cut to the length of any message line.
  const std::string key(10'000, 'k');
  const RunResult long_key = report(bts_entry() + key + " = 1\n");
  EXPECT_EQ(long_key.exit_code, 2);
  const std::string start = "error: " + file + ":6:1: unknown key 'kkk";
  EXPECT_THAT(long_key.err, ::testing::StartsWith(start));
  EXPECT_THAT(long_key.err, ::testing::EndsWith("k\xE2\x80\xA6\n"));
  EXPECT_EQ(long_key.err.size(), 499 + std::string("\xE2\x80\xA6\n").size());
  EXPECT_EQ(requests_seen(), 0u);
}

TEST_F(ConfigFile, DeepOrHugeConfigIsRefusedBeforeAnyRequest) {
  const auto repeated = [](const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t count = 0; count < times; ++count) {
      text += piece;
    }
    return text;
  };
  const std::string fifo = (dir.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string file = (dir.path() / "config.toml").string();
  const std::string large = (dir.path() / "large.toml").string();
  // Inputs far above the 4 kB that a fuzzer tries by default; each once
  // took the parser's stack.
  const struct {
    std::string text;   // written to config.toml, ahead of a valid account
    std::string config; // read instead, when given
    std::string err;
  } cases[] = {
      {"a" + repeated(".a", 34'999) + " = 1\n",
       "",
       "error: " + file + ":1:1: key has more than 64 dotted parts\n"},
      {"a=" + repeated("[", 5'000) + "\n",
       "",
       "error: " + file + ":1:66: nested deeper than 64 levels\n"},
      {repeated("{a=", 5'000) + "\n",
       "",
       "error: " + file + ":1:95: nested deeper than 64 levels\n"},
      {"", "/dev/zero", "error: /dev/zero: not a regular file\n"},
      {"", fifo, "error: " + fifo + ": not a regular file\n"},
      {"", large, "error: " + large + ": larger than 1 MiB\n"},
  };
  dir.write("large.toml", bts_entry() + "#" + repeated("x", 1024 * 1024));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const RunResult run = c.config.empty() ? report(c.text + bts_entry())
                                           : run_plovrin({"report", "--config", c.config});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  // Table headers that open without end: the parser stops at the first.
  const RunResult headers = report(repeated("[", 100'000) + "\n" + bts_entry());
  EXPECT_EQ(headers.exit_code, 2);
  EXPECT_THAT(headers.err, ::testing::StartsWith("error: " + file + ":1:"));
  EXPECT_EQ(requests_seen(), 0u);
  // Exactly the limit is still read.
  const std::string padding(1024 * 1024 - bts_entry().size() - 2, 'x');
  EXPECT_EQ(report(bts_entry() + "#" + padding + "\n").exit_code, 0);
}

TEST_F(ConfigFile, ConfigFileThatCannotBeReadIsNamedWithItsReason) {
  const std::string missing = (dir.path() / "absent.toml").string();
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      // A directory reads as empty: it must not pass for a file without accounts.
      {{"--config", dir.path().string()},
       "error: " + dir.path().string() + ": cannot read the config file: Is a directory\n"},
      {{"--config", missing},
       "error: " + missing + ": cannot read the config file: No such file or directory\n"},
      // The default file of a first run: say how to get one.
      {{},
       "error: " + (dir.path() / "plovrin" / "config.toml").string() +
           ": cannot read the config file: No such file or directory (write one as "
           "plovrin.toml(5) shows, or name one with --config)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"report"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult run = run_plovrin(args, {{"XDG_CONFIG_HOME", dir.path().string()}});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  // No usable place for the default file: nothing is read from the working directory.
  const RunResult nowhere = run_plovrin({"report"}, {{"XDG_CONFIG_HOME", "conf"}, {"HOME", ""}});
  EXPECT_EQ(nowhere.exit_code, 2);
  EXPECT_EQ(nowhere.err, "error: neither XDG_CONFIG_HOME nor HOME is set; give --config\n");
}

} // namespace
} // namespace plovrin::testing
