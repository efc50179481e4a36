#include <net/errors.hpp>
#include <net/rate_limit.hpp>
#include <sources/gitlab/project_warning.hpp>
#include <sources/source.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace plovrin::sources::gitlab {
namespace {

net::Headers headers_with(const std::string& name, const std::string& value) {
  net::Headers headers;
  headers.add(name, value);
  return headers;
}

TEST(ProjectWarning, OnlyFailuresThatAskingLaterMightMendAreWarnings) {
  const auto reset_at = net::WallClock::time_point(std::chrono::seconds(1'800'003'600));
  const struct {
    const char* what;
    std::function<void()> fail;
    std::optional<std::string> warning;
  } cases[] = {
      {"rate limited",
       [] {
         throw net::HttpStatusError(429, "Too Many Requests", headers_with("Retry-After", "9"));
       },
       "project 5: HTTP 429 (rate limited)"},
      {"server error",
       [] { throw net::HttpStatusError(503, "Service Unavailable", {}); },
       "project 5: HTTP 503"},
      {"network",
       [] { throw net::TransportError(net::TransportKind::ConnectError, "refused"); },
       "project 5: ConnectError: refused"},
      {"limit used up",
       [&] {
         throw net::RateLimited(
             "gitlab.com", net::UsedUpLimit{"", reset_at}, reset_at - std::chrono::hours(1));
       },
       "project 5: RateLimited: the rate limit of gitlab.com is used up until 09:00 UTC"},
      {"not found", [] { throw net::HttpStatusError(404, "Not Found", {}); }, std::nullopt},
      {"forbidden", [] { throw net::HttpStatusError(403, "Forbidden", {}); }, std::nullopt},
      {"unexpected answer", [] { throw UnexpectedResponse("odd"); }, std::nullopt},
      {"not JSON",
       [] { throw nlohmann::json::parse_error::create(101, 1, "unexpected end", nullptr); },
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.fail();
      ADD_FAILURE() << "no failure raised";
    } catch (const std::exception& failure) {
      EXPECT_EQ(project_warning("5", failure), c.warning);
    }
  }
}

} // namespace
} // namespace plovrin::sources::gitlab
