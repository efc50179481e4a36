#include <sources/github/client.hpp>
#include <sources/github/token.hpp>
#include <support/run_binary.hpp>
#include <support/scoped_env.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace plovrin::sources::github {
namespace {

using Args = std::optional<std::vector<std::string>>;
using plovrin::testing::ScopedEnv;

TEST(GitHubToken, ApiRootLosesTrailingSlashes) {
  EXPECT_EQ(api_root("https://api.github.com/"), "https://api.github.com");
  EXPECT_EQ(api_root("https://ghe.example.com/api/v3//"), "https://ghe.example.com/api/v3");
  EXPECT_EQ(api_root("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
}

TEST(GitHubToken, GhIsAskedOnlyForTheHostTheTokenWillBeSentTo) {
  struct Case {
    std::string root;
    Args expected;
  };
  const std::vector<Case> cases = {
      {"https://api.github.com", std::vector<std::string>{"auth", "token"}},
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

TEST(GitHubToken, DiscoveryRunsPlainGhAuthTokenForGitHubItself) {
  plovrin::testing::TempDir dir;
  dir.write("gh",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/args\"\n"
            "printf ' gho_from_gh \\n'\n",
            0755);
  ScopedEnv env({{"PATH", dir.path().string()}, {"GITHUB_TOKEN", std::nullopt}});

  EXPECT_EQ(_discover_token(DEFAULT_API_ROOT), "gho_from_gh");
  EXPECT_EQ(plovrin::testing::read_file(dir.path() / "args"), "auth\ntoken\n");
}

TEST(GitHubToken, EnvironmentTokenIsUsedUnchangedWithoutStartingGh) {
  plovrin::testing::TempDir dir;
  dir.write("gh", "#!/bin/sh\n: > \"${0%/*}/started\"\nprintf 'other\\n'\n", 0755);
  ScopedEnv env({{"PATH", dir.path().string()}, {"GITHUB_TOKEN", " env token "}});

  EXPECT_EQ(_discover_token(DEFAULT_API_ROOT), " env token ");
  EXPECT_EQ(choose_token(std::string(), DEFAULT_API_ROOT), " env token ");
  EXPECT_EQ(choose_token(std::string("from option"), DEFAULT_API_ROOT), "from option");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "started"));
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

} // namespace
} // namespace plovrin::sources::github
