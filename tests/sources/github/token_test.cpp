#include <net/url.hpp>
#include <sources/github/client.hpp>
#include <sources/github/token.hpp>
#include <support/run_binary.hpp>
#include <support/scoped_env.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::sources::github {
namespace {

using Args = std::optional<std::vector<std::string>>;
using plovrin::testing::ScopedEnv;
using namespace std::chrono_literals;

GitHubOptions options_with(std::optional<std::string> token,
                           std::string api_url,
                           system::Environment environment) {
  GitHubOptions options;
  options.token = std::move(token);
  options.api_url = std::move(api_url);
  options.environment = std::move(environment);
  return options;
}

// The value of a token found, without where it came from.
std::optional<std::string> value_of(const std::optional<FoundToken>& found) {
  return found ? std::optional<std::string>(found->value) : std::nullopt;
}

// An environment holding GITHUB_TOKEN alone, or nothing.
system::Environment github_token(std::optional<std::string> value) {
  return [value = std::move(value)](const std::string& name) -> std::optional<std::string> {
    return name == "GITHUB_TOKEN" ? value : std::nullopt;
  };
}

TEST(GitHubToken, GhIsAskedOnlyForTheHostTheTokenWillBeSentTo) {
  struct Case {
    std::string root;
    Args expected;
  };
  const std::vector<Case> cases = {
      // Named, so that a GH_HOST set for another server is never asked.
      {"https://api.github.com",
       std::vector<std::string>{"auth", "token", "--hostname", "github.com"}},
      {"https://ghe.example.com/api/v3",
       std::vector<std::string>{"auth", "token", "--hostname", "ghe.example.com"}},
      {"http://127.0.0.1:8080",
       std::vector<std::string>{"auth", "token", "--hostname", "127.0.0.1:8080"}},
      {"https://me@ghe.example.com:8443/api/v3?x#y",
       std::vector<std::string>{"auth", "token", "--hostname", "ghe.example.com:8443"}},
      {"https://api.github.com.example.net",
       std::vector<std::string>{"auth", "token", "--hostname", "api.github.com.example.net"}},
      // A token must not cross a network in clear: plain http only on loopback.
      {"http://api.github.com", std::nullopt},
      {"http://ghe.example.com/api/v3", std::nullopt},
      {"api.github.com", std::nullopt},
      {"https:///api", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    EXPECT_EQ(gh_arguments(c.root), c.expected);
  }
}

TEST(GitHubToken, DiscoveryAsksGhForGitHubItselfByName) {
  plovrin::testing::TempDir dir;
  dir.write("gh",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/args\"\n"
            "printf ' gho_from_gh \\n'\n",
            0755);
  ScopedEnv env({{"PATH", dir.path().string()}, {"GH_HOST", "ghe.example.com"}});

  EXPECT_EQ(value_of(discover_token(DEFAULT_API_ROOT, github_token(std::nullopt), 5s)),
            "gho_from_gh");
  EXPECT_EQ(plovrin::testing::read_file(dir.path() / "args"),
            "auth\ntoken\n--hostname\ngithub.com\n");
}

TEST(GitHubToken, EnvironmentTokenIsUsedUnchangedWithoutStartingGh) {
  plovrin::testing::TempDir dir;
  dir.write("gh", "#!/bin/sh\n: > \"${0%/*}/started\"\nprintf 'other\\n'\n", 0755);
  ScopedEnv env({{"PATH", dir.path().string()}});
  const system::Environment environment = github_token(" env token ");

  EXPECT_EQ(value_of(discover_token(DEFAULT_API_ROOT, environment, 5s)), " env token ");
  EXPECT_EQ(value_of(choose_token(
                options_with(std::string(), std::string(DEFAULT_API_ROOT), environment))),
            " env token ");
  EXPECT_EQ(value_of(choose_token(
                options_with("from option", std::string(DEFAULT_API_ROOT), environment))),
            "from option");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "started"));
}

TEST(GitHubToken, GhThatOutlastsItsTimeOutGivesNothing) {
  plovrin::testing::TempDir dir;
  dir.write("gh", "#!/bin/sh\nexec /bin/sleep 30\n", 0755);
  ScopedEnv env({{"PATH", dir.path().string()}});

  EXPECT_EQ(value_of(discover_token(DEFAULT_API_ROOT, github_token(std::nullopt), 50ms)),
            std::nullopt);
}

TEST(GitHubToken, DiscoveryLooksForTheTrimmedApiRoot) {
  plovrin::testing::TempDir dir;
  dir.write("gh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/args\"\nprintf 'gho_x\\n'\n", 0755);
  ScopedEnv env({{"PATH", dir.path().string()}});

  EXPECT_EQ(value_of(choose_token(options_with(
                std::nullopt, "https://api.github.com//", github_token(std::nullopt)))),
            "gho_x");
  EXPECT_EQ(plovrin::testing::read_file(dir.path() / "args"),
            "auth\ntoken\n--hostname\ngithub.com\n");
}

// Which variable's token goes to which API root: each variable holds a canary
// naming it, so the token chosen tells where it came from.
TEST(GitHubToken, EachVariableGoesToTheRootItBelongsTo) {
  const std::vector<std::string> all = {
      "GH_TOKEN", "GITHUB_TOKEN", "GH_ENTERPRISE_TOKEN", "GITHUB_ENTERPRISE_TOKEN"};
  struct Case {
    std::string root;
    std::vector<std::string> set;
    std::optional<std::string> chosen;
  };
  const std::vector<Case> cases = {
      {"https://api.github.com", all, "GH_TOKEN"},
      {"https://api.github.com/", {"GITHUB_TOKEN", "GH_ENTERPRISE_TOKEN"}, "GITHUB_TOKEN"},
      {"https://api.github.com", {"GH_ENTERPRISE_TOKEN", "GITHUB_ENTERPRISE_TOKEN"}, std::nullopt},
      {"https://ghe.example.com/api/v3", all, "GH_ENTERPRISE_TOKEN"},
      {"https://ghe.example.com/api/v3",
       {"GH_TOKEN", "GITHUB_TOKEN", "GITHUB_ENTERPRISE_TOKEN"},
       "GITHUB_ENTERPRISE_TOKEN"},
      {"https://ghe.example.com/api/v3", {"GH_TOKEN", "GITHUB_TOKEN"}, std::nullopt},
      {"https://api.github.com.example.net", {"GH_TOKEN", "GITHUB_TOKEN"}, std::nullopt},
      {"http://127.0.0.1:8080", {"GH_TOKEN", "GITHUB_TOKEN"}, std::nullopt},
  };
  plovrin::testing::TempDir empty_bin; // no `gh` to fall back on
  ScopedEnv env({{"PATH", empty_bin.path().string()}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    const std::vector<std::string> set = c.set;
    const system::Environment environment =
        [set](const std::string& name) -> std::optional<std::string> {
      if (std::find(set.begin(), set.end(), name) == set.end()) {
        return std::nullopt;
      }
      return "canary-" + name;
    };
    const auto chosen = value_of(choose_token(options_with(std::nullopt, c.root, environment)));
    EXPECT_EQ(chosen, c.chosen ? std::optional<std::string>("canary-" + *c.chosen) : std::nullopt);
    // What the user points --token at goes there, whatever the root.
    EXPECT_EQ(value_of(choose_token(options_with("given", c.root, environment))), "given");
  }
}

TEST(GitHubToken, MissingTokenWarningNamesWhatWouldGiveThatRootOne) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://api.github.com", "set GITHUB_TOKEN or run `gh auth login`"},
      {"https://ghe.example.com/api/v3",
       "set GH_ENTERPRISE_TOKEN or run `gh auth login --hostname ghe.example.com`"},
      {"http://127.0.0.1:8080",
       "set GH_ENTERPRISE_TOKEN or run `gh auth login --hostname 127.0.0.1:8080`"},
      {"http://ghe.example.com/api/v3", "set GH_ENTERPRISE_TOKEN"},
  };
  for (const auto& [root, remedy] : cases) {
    SCOPED_TRACE(root);
    EXPECT_EQ(missing_token_warning(root),
              "no GitHub token found (" + remedy + "); anonymous rate limit is 60 req/hour");
  }
}

net::HeaderList headers_for(const std::optional<std::string>& token) {
  return client_options("http://127.0.0.1:1", token).default_headers;
}

TEST(GitHubClient, SendsTheFixedHeadersInOrderAndTheTokenOnlyWhenThereIsOne) {
  const net::HeaderList anonymous = {{"Accept", "application/vnd.github+json"},
                                     {"X-GitHub-Api-Version", "2022-11-28"},
                                     {"User-Agent", "plovrin"}};
  EXPECT_EQ(headers_for(std::nullopt), anonymous);
  EXPECT_EQ(headers_for(std::string()), anonymous);
  net::HeaderList signed_in = anonymous;
  signed_in.emplace_back("Authorization", "Bearer ghp_abc");
  EXPECT_EQ(headers_for(std::string("ghp_abc")), signed_in);
  EXPECT_EQ(client_options("http://127.0.0.1:1", std::nullopt).base_url, "http://127.0.0.1:1");
}

TEST(GitHubClient, RefusesATokenNoHeaderCanCarryWithoutShowingIt) {
  const std::vector<std::string> tokens = {
      "secret\nrest", "secret\r", std::string("secret\0rest", 11), "secret\x7f", "sécret"};
  for (const std::string& token : tokens) {
    SCOPED_TRACE(::testing::PrintToString(token));
    try {
      headers_for(token);
      ADD_FAILURE() << "token accepted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), "InvalidToken");
      EXPECT_EQ(std::string(failure.what()).find("secret"), std::string::npos) << failure.what();
      EXPECT_EQ(std::string(failure.what()).find("sécret"), std::string::npos) << failure.what();
    }
  }
}

// An environment where each variable holds a canary naming it.
std::optional<std::string> every_variable_a_canary(const std::string& name) {
  return "canary-" + name;
}

// Every spelling of one server routes alike: host names without regard to
// case, the scheme's own port as if it were not written.
TEST(GitHubToken, SpellingsOfOneServerGetItsToken) {
  struct Case {
    std::string root;
    std::string variable; // the variable whose token it gets
    Args gh;
    std::string remedy;
  };
  const Args github_com = std::vector<std::string>{"auth", "token", "--hostname", "github.com"};
  const std::vector<Case> cases = {
      {"https://API.GitHub.com", "GH_TOKEN", github_com, "set GITHUB_TOKEN or run `gh auth login`"},
      {"https://api.github.com:443",
       "GH_TOKEN",
       github_com,
       "set GITHUB_TOKEN or run `gh auth login`"},
      {"HTTPS://api.github.com:0443/",
       "GH_TOKEN",
       github_com,
       "set GITHUB_TOKEN or run `gh auth login`"},
      {"https://api.github.com:8443",
       "GH_ENTERPRISE_TOKEN",
       std::vector<std::string>{"auth", "token", "--hostname", "api.github.com:8443"},
       "set GH_ENTERPRISE_TOKEN or run `gh auth login --hostname api.github.com:8443`"},
      {"https://api.github.com/api/v3",
       "GH_ENTERPRISE_TOKEN",
       std::vector<std::string>{"auth", "token", "--hostname", "api.github.com"},
       "set GH_ENTERPRISE_TOKEN or run `gh auth login --hostname api.github.com`"},
      {"https://GHE.Example.com:443/api/v3",
       "GH_ENTERPRISE_TOKEN",
       std::vector<std::string>{"auth", "token", "--hostname", "ghe.example.com"},
       "set GH_ENTERPRISE_TOKEN or run `gh auth login --hostname ghe.example.com`"},
      {"http://127.0.0.1:80/api/v3",
       "GH_ENTERPRISE_TOKEN",
       std::vector<std::string>{"auth", "token", "--hostname", "127.0.0.1"},
       "set GH_ENTERPRISE_TOKEN or run `gh auth login --hostname 127.0.0.1`"},
      {"http://LOCALHOST:8080",
       "GH_ENTERPRISE_TOKEN",
       std::vector<std::string>{"auth", "token", "--hostname", "localhost:8080"},
       "set GH_ENTERPRISE_TOKEN or run `gh auth login --hostname localhost:8080`"},
  };
  plovrin::testing::TempDir empty_bin;
  ScopedEnv env({{"PATH", empty_bin.path().string()}});
  const system::Environment environment = every_variable_a_canary;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    const auto chosen = choose_token(options_with(std::nullopt, c.root, environment));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->value, "canary-" + c.variable);
    EXPECT_EQ(chosen->origin, "the environment variable " + c.variable);
    const std::string trimmed = net::without_trailing_slashes(c.root);
    EXPECT_EQ(gh_arguments(trimmed), c.gh);
    EXPECT_EQ(missing_token_warning(trimmed),
              "no GitHub token found (" + c.remedy + "); anonymous rate limit is 60 req/hour");
  }
}

TEST(GitHubToken, ConfiguredSourceTakesThePlaceOfDiscovery) {
  const system::Environment environment = every_variable_a_canary;
  GitHubOptions options = options_with(std::nullopt, "https://api.github.com", environment);
  options.configured_token =
      ConfiguredToken{.origin = "token-env MINE", .problem = "the variable is not set"};
  EXPECT_EQ(choose_token(options), std::nullopt);
  EXPECT_EQ(missing_token_warning("https://api.github.com", options.configured_token),
            "no GitHub token found (token-env MINE: the variable is not set); anonymous rate "
            "limit is 60 req/hour");

  options.configured_token = ConfiguredToken{.origin = "token-command", .token = "from-command"};
  const auto chosen = choose_token(options);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->value, "from-command");
  EXPECT_EQ(chosen->origin, "token-command");
  // What the command line gives wins still.
  options.token = "given";
  EXPECT_EQ(value_of(choose_token(options)), "given");
}

} // namespace
} // namespace plovrin::sources::github
