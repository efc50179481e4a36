#include <net/errors.hpp>
#include <sources/gitlab/address.hpp>
#include <sources/gitlab/client.hpp>
#include <sources/gitlab/failure_description.hpp>
#include <sources/gitlab/token.hpp>

#include <gtest/gtest.h>

#include "mock.hpp"

namespace plovrin::sources::gitlab {
namespace {

TEST(GitLabHostFromUrl, TakesTheHostAloneInLowerCase) {
  const struct {
    const char* url;
    const char* host;
  } cases[] = {
      {"https://gitlab.com", "gitlab.com"},
      {"https://Salsa.Debian.ORG/", "salsa.debian.org"},
      {"Code.Example.org:8443/gitlab", "code.example.org"},
      {"localhost", "localhost"},
      {"https://user:secret@git.example.com:8080/x?y#z", "git.example.com"},
      {"http://a@b@host.example", "host.example"},
      {"https://[2001:DB8::1]:8443/gitlab", "2001:db8::1"},
      {"http://127.0.0.1:9000", "127.0.0.1"},
      {"//git.example.net/path", "git.example.net"},
      {"https://GIT.ÉCOLE.example", "git.école.example"},
      {"", ""},
      {"https://", ""},
      {"file:///tmp/x", ""},
      {"example.com/a//b", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(host_of(c.url), c.host);
  }
}

TEST(GitLabAddress, MessagesNeverShowAPassword) {
  const struct {
    const char* url;
    const char* shown;
  } cases[] = {
      {"https://bob:s3cret@git.example.org:8443/gitlab", "https://bob@git.example.org:8443/gitlab"},
      {"https://bob:p@ss@git.example.org/x?y=1", "https://bob@git.example.org/x?y=1"},
      {"https://bob@git.example.org", "https://bob@git.example.org"},
      {"https://git.example.org:8443/a:b@c", "https://git.example.org:8443/a:b@c"},
      {"https://[::1]:8080", "https://[::1]:8080"},
      {"git.example.org", "git.example.org"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(without_password(c.url), c.shown);
  }
}

TEST(GitLabIsoUtc, WholeSecondsWithZ) {
  EXPECT_EQ(iso_utc(make_datetime(2024, 3, 3, 0, 0, 0, 999999)), "2024-03-03T00:00:00Z");
  EXPECT_EQ(iso_utc(make_datetime(2024, 12, 31, 23, 59, 59)), "2024-12-31T23:59:59Z");
  EXPECT_EQ(iso_utc(make_datetime(1969, 12, 31, 23, 59, 59, 500000)), "1969-12-31T23:59:59Z");
}

TEST(GitLabDiscoverToken, EachVariableGoesOnlyWhereItBelongs) {
  using Env = std::map<std::string, std::string>;
  const struct {
    const char* what;
    const char* base_url;
    std::optional<std::string> token_env;
    Env env;
    std::optional<std::string> expected;
  } cases[] = {
      {"public service reads GITLAB_TOKEN",
       "https://gitlab.com",
       std::nullopt,
       {{"GITLAB_TOKEN", "g"}},
       "g"},
      {"nothing set", "https://gitlab.com", std::nullopt, {}, std::nullopt},
      {"token_env first",
       "https://code.example.org",
       "MY_VAR",
       {{"MY_VAR", "m"}, {"CODE_TOKEN", "c"}, {"GITLAB_TOKEN", "g"}},
       "m"},
      {"token_env goes wherever it is pointed",
       "https://elsewhere.example.net",
       "SALSA_TOKEN",
       {{"SALSA_TOKEN", "s"}},
       "s"},
      {"unset token_env falls to the derived name",
       "https://code.example.org",
       "MY_VAR",
       {{"CODE_TOKEN", "c"}, {"GITLAB_TOKEN", "g"}},
       "c"},
      {"GITLAB_TOKEN stays away from another host",
       "https://code.example.org",
       "MY_VAR",
       {{"MY_VAR", ""}, {"CODE_TOKEN", ""}, {"GITLAB_TOKEN", "g"}},
       std::nullopt},
      {"GITLAB_TOKEN goes to the host GITLAB_HOST names",
       "https://code.example.org",
       "MY_VAR",
       {{"MY_VAR", ""},
        {"CODE_TOKEN", ""},
        {"GITLAB_TOKEN", "g"},
        {"GITLAB_HOST", "code.example.org"}},
       "g"},
      {"GITLAB_HOST as an address, compared without regard to case",
       "https://Code.Example.org:8443/gitlab",
       std::nullopt,
       {{"GITLAB_TOKEN", "g"}, {"GITLAB_HOST", "https://CODE.example.ORG/"}},
       "g"},
      {"GITLAB_HOST elsewhere keeps GITLAB_TOKEN from gitlab.com",
       "https://gitlab.com",
       std::nullopt,
       {{"GITLAB_TOKEN", "g"}, {"GITLAB_HOST", "code.example.org"}},
       std::nullopt},
      {"empty GITLAB_HOST means gitlab.com",
       "https://gitlab.com",
       std::nullopt,
       {{"GITLAB_TOKEN", "g"}, {"GITLAB_HOST", ""}},
       "g"},
      {"a host whose name derives GITLAB_TOKEN does not get it",
       "https://gitlab.example.org",
       std::nullopt,
       {{"GITLAB_TOKEN", "g"}},
       std::nullopt},
      {"a look-alike host does not get it",
       "https://gitlab.com.example.net",
       std::nullopt,
       {{"GITLAB_TOKEN", "g"}},
       std::nullopt},
      {"token_env GITLAB_TOKEN moves it to the front",
       "https://code.example.org",
       "GITLAB_TOKEN",
       {{"CODE_TOKEN", "c"}, {"GITLAB_TOKEN", "g"}},
       "g"},
      {"value kept untrimmed",
       "https://gitlab.com",
       std::nullopt,
       {{"GITLAB_TOKEN", " g "}},
       " g "},
      {"empty token_env is ignored", "https://code.example.org", "", {{"CODE_TOKEN", "c"}}, "c"},
      {"IPv4 host derives its first number",
       "http://127.0.0.1:8080",
       std::nullopt,
       {{"127_TOKEN", "n"}, {"GITLAB_TOKEN", "g"}},
       "n"},
      {"bare host with port", "code.example.org:8080", std::nullopt, {{"CODE_TOKEN", "c"}}, "c"},
      {"host beginning with a dot derives nothing",
       "https://.example.org",
       std::nullopt,
       {{"_TOKEN", "x"}, {"GITLAB_TOKEN", "g"}},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto found = discover_token(c.base_url, c.token_env, system::environment_of(c.env));
    EXPECT_EQ(found ? std::optional<std::string>(found->value) : std::nullopt, c.expected);
  }
}

TEST(GitLabDiscoverToken, SaysWhyTheNamedVariableGaveNoToken) {
  const system::Environment environment =
      system::environment_of({{"EMPTY_TOKEN", ""}, {"FULL_TOKEN", "f"}});
  EXPECT_EQ(token_env_note("SALSA_TOKEN", environment), "SALSA_TOKEN is not set");
  EXPECT_EQ(token_env_note("EMPTY_TOKEN", environment), "EMPTY_TOKEN is empty");
  EXPECT_EQ(token_env_note("FULL_TOKEN", environment), std::nullopt);
  EXPECT_EQ(token_env_note(std::nullopt, environment), std::nullopt);
  EXPECT_EQ(token_env_note("", environment), std::nullopt);
  EXPECT_EQ(missing_token_warning("salsa.debian.org", "SALSA_TOKEN is not set"),
            "no GitLab token found (set SALSA_TOKEN or GITLAB_TOKEN); unauthenticated access is "
            "heavily rate-limited; --token-env: SALSA_TOKEN is not set");
}

TEST(GitLabSourceConstruction, SettlesBaseAddressAndToken) {
  const system::Environment environment = system::environment_of({{"GITLAB_TOKEN", "from-env"}});
  const GitLabSource given(
      {"https://code.example.org/gitlab///", "given", std::nullopt, environment});
  EXPECT_EQ(given.base_url(), "https://code.example.org/gitlab");
  EXPECT_EQ(given.token(), "given");

  const GitLabSource empty_token({"https://gitlab.com", "", std::nullopt, environment});
  EXPECT_EQ(empty_token.token(), "from-env");

  const GitLabSource defaults;
  EXPECT_EQ(defaults.base_url(), "https://gitlab.com");
}

TEST(GitLabSourceConstruction, RefusesATokenThatCannotBeAHeaderWithoutShowingIt) {
  for (const std::string& token : std::vector<std::string>{"abc\ndef",
                                                           "abc\rdef",
                                                           std::string("abc\0def", 7),
                                                           "abc\x7f"
                                                           "def",
                                                           "abc\u00e9def"}) {
    SCOPED_TRACE(::testing::PrintToString(token));
    try {
      const GitLabSource source(mock_options("https://gitlab.com", token));
      ADD_FAILURE() << "construction succeeded";
    } catch (const Failure& failure) {
      const std::string message = failure.what();
      EXPECT_NE(message.find("token"), std::string::npos);
      EXPECT_EQ(message.find("abc"), std::string::npos);
      EXPECT_EQ(message.find("def"), std::string::npos);
    }
  }
}

TEST(GitLabMissingTokenWarning, SuggestsTheDerivedNameOnlyWhenItDiffers) {
  const struct {
    const char* host;
    const char* suggested;
  } cases[] = {
      {"gitlab.com", "GITLAB_TOKEN"},
      {"gitlab.example.org", "GITLAB_TOKEN"},
      {"code.example.org", "CODE_TOKEN or GITLAB_TOKEN"},
      {"salsa.debian.org", "SALSA_TOKEN or GITLAB_TOKEN"},
      {"127.0.0.1", "127_TOKEN or GITLAB_TOKEN"},
      {"", "GITLAB_TOKEN"},
      {".example.org", "GITLAB_TOKEN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(missing_token_warning(c.host, std::nullopt),
              std::string("no GitLab token found (set ") + c.suggested +
                  "); unauthenticated access is heavily rate-limited");
  }
}

TEST(GitLabFailureDescription, MarksRateLimitsByRetryAfterAlone) {
  const auto status = [](long code, std::optional<std::string> retry_after) {
    net::Headers headers;
    headers.add("Content-Type", "text/plain");
    if (retry_after) {
      headers.add("Retry-After", *retry_after);
    }
    return net::HttpStatusError(code, "Reason", headers);
  };
  EXPECT_EQ(describe_gitlab_failure(status(429, "60")), "HTTP 429 (rate limited)");
  EXPECT_EQ(describe_gitlab_failure(status(403, "1")), "HTTP 403 (rate limited)");
  EXPECT_EQ(describe_gitlab_failure(status(429, std::nullopt)), "HTTP 429");
  EXPECT_EQ(describe_gitlab_failure(status(503, "")), "HTTP 503");
  EXPECT_EQ(describe_gitlab_failure(
                net::TransportError(net::TransportKind::ConnectError, "connection refused")),
            "ConnectError: connection refused");
}

} // namespace
} // namespace plovrin::sources::gitlab
