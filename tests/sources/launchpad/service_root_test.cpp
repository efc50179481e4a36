/*
 * Checks how resolve_service_root turns a service alias, or an explicit root address, into three
 * addresses: the API root, the "devel/" versioned root below it, and the web root. One table pairs
 * inputs with all three expected addresses, and a second table lists inputs that must throw
 * Failure.
 */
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
    // The trace names the explicit root if there is one, otherwise the alias, so a failing row can
    // be identified.
    SCOPED_TRACE(c.explicit_root.value_or(c.service));
    const ServiceRoot root = resolve_service_root(c.service, c.explicit_root);
    EXPECT_EQ(root.root, c.expected.root);
    EXPECT_EQ(root.versioned, c.expected.versioned);
    EXPECT_EQ(root.web, c.expected.web);
  }
}

TEST(LaunchpadServiceRoot, RefusesWhatIsNoServiceAddress) {
  // Refused inputs, in order: an unknown alias, a non-http scheme, no scheme at all, embedded user
  // info, a query string, and a port that is not a number.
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

} // namespace
} // namespace plovrin::sources::launchpad
