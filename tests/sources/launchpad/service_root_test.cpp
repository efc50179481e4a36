#include <model/failure.hpp>
#include <sources/launchpad/service_root.hpp>

#include <gtest/gtest.h>

namespace plovrin::sources::launchpad {
namespace {

TEST(LaunchpadServiceRoot, AliasesAndExplicitRoots) {
  struct Case {
    std::string service;
    std::optional<std::string> explicit_root;
    ServiceRoot expected;
  };
  const std::vector<Case> cases{
      {"production",
       std::nullopt,
       {"https://api.launchpad.net/",
        "https://api.launchpad.net/devel/",
        "https://launchpad.net/"}},
      {"staging",
       std::nullopt,
       {"https://api.staging.launchpad.net/",
        "https://api.staging.launchpad.net/devel/",
        "https://staging.launchpad.net/"}},
      {"production",
       "http://127.0.0.1:18765/",
       {"http://127.0.0.1:18765/", "http://127.0.0.1:18765/devel/", "http://127.0.0.1:18765/"}},
      {"staging",
       "https://api.launchpad.test:8085",
       {"https://api.launchpad.test:8085/",
        "https://api.launchpad.test:8085/devel/",
        "https://launchpad.test:8085/"}},
      // Only a whole "api." label goes.
      {"production",
       "https://myapi.example.org/lp/",
       {"https://myapi.example.org/lp/",
        "https://myapi.example.org/lp/devel/",
        "https://myapi.example.org/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.explicit_root.value_or(c.service));
    const ServiceRoot root = resolve_service_root(c.service, c.explicit_root);
    EXPECT_EQ(root.root, c.expected.root);
    EXPECT_EQ(root.versioned, c.expected.versioned);
    EXPECT_EQ(root.web, c.expected.web);
  }
}

TEST(LaunchpadServiceRoot, RefusesWhatIsNoServiceAddress) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"qastaging", std::nullopt},
      {"production", "ftp://api.launchpad.net/"},
      {"production", "api.launchpad.net"},
      {"production", "https://user:pw@api.launchpad.net/"},
      {"production", "https://api.launchpad.net/?x=1"},
      {"production", "https://api.launchpad.net:80x/"},
  };
  for (const auto& [service, root] : cases) {
    SCOPED_TRACE(root.value_or(service));
    EXPECT_THROW(resolve_service_root(service, root), Failure);
  }
}

TEST(LaunchpadServiceRoot, SameOriginComparesSchemeHostAndPort) {
  struct Case {
    std::string url;
    bool same;
  };
  const std::string root = "https://api.launchpad.net/";
  const std::vector<Case> cases{
      {"https://api.launchpad.net/devel/~jdoe?ws.op=x&ws.start=75", true},
      {"HTTPS://API.Launchpad.net:443/devel/bugs/1", true},
      {"http://api.launchpad.net/devel/bugs/1", false},
      {"https://api.launchpad.net:8443/devel/bugs/1", false},
      {"https://evil.example/devel/bugs/1", false},
      {"https://api.launchpad.net.evil.example/devel/", false},
      {"https://api.launchpad.net@evil.example/devel/", false},
      {"tag:launchpad.net:2008:redacted", false},
      {"/devel/bugs/1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(same_origin(c.url, root), c.same);
  }
}

TEST(LaunchpadServiceRoot, LoopbackHosts) {
  EXPECT_TRUE(is_loopback("http://127.0.0.1:8080/"));
  EXPECT_TRUE(is_loopback("http://localhost/"));
  EXPECT_TRUE(is_loopback("http://[::1]:80/"));
  EXPECT_FALSE(is_loopback("http://api.launchpad.test:8085/"));
  EXPECT_FALSE(is_loopback("http://127.example/"));
}

} // namespace
} // namespace plovrin::sources::launchpad
