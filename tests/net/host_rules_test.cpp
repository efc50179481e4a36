#include <net/host_rules.hpp>
#include <net/rate_limit.hpp>

#include <gtest/gtest.h>

#include <string>

namespace plovrin::net {
namespace {

using namespace std::chrono_literals;

const WallClock::time_point WALL = WallClock::time_point(1'800'000'000s);
const Pace::TimePoint T0{};

Request request_to(std::string target) {
  Request request;
  request.target = std::move(target);
  return request;
}

const PoliteRules RULES{
    .one_at_a_time = [](const Request& request) { return request.target.starts_with("/search/"); },
    .paced = [](const Request& request) { return request.target.starts_with("/projects/"); },
    .paced_count = 2,
    .paced_period = 60s};

TEST(HostRules, OneAtATimeRequestsWaitForTheOneUnderWayAndNoOther) {
  HostRules host("h");
  const Request search = request_to("/search/issues");
  const Request other = request_to("/users/a");

  EXPECT_EQ(host.before(RULES, search, T0), T0);
  EXPECT_EQ(host.before(RULES, search, T0 + 1s), std::nullopt);
  EXPECT_EQ(host.before(RULES, other, T0 + 1s), T0 + 1s);
  EXPECT_EQ(host.after(RULES, other, nullptr, 0, WALL, 120s), std::nullopt);
  EXPECT_EQ(host.before(RULES, search, T0 + 2s), std::nullopt);
  // Over, whatever became of it: no answer at all here.
  EXPECT_EQ(host.after(RULES, search, nullptr, 0, WALL, 120s), std::nullopt);
  EXPECT_EQ(host.before(RULES, search, T0 + 3s), T0 + 3s);

  // An answer that asks to wait ends the request all the same; its
  // retry asks again before it is sent.
  Response refused{.status = 429};
  refused.headers.add("Retry-After", "2");
  EXPECT_EQ(host.after(RULES, search, &refused, 0, WALL, 120s), 2000ms);
  EXPECT_EQ(host.before(RULES, search, T0 + 5s), T0 + 5s);

  // So does a refusal that fails at once.
  Response used_up{.status = 403};
  used_up.headers.add("x-ratelimit-remaining", "0");
  used_up.headers.add("x-ratelimit-reset", std::to_string(1'800'003'600));
  EXPECT_THROW(host.after(RULES, search, &used_up, 0, WALL, 120s), RateLimited);
  EXPECT_EQ(host.before(RULES, search, T0 + 6s), T0 + 6s);
}

TEST(HostRules, PacedRequestsShareOnePaceAndOthersNeverWait) {
  HostRules host("h");
  const Request project = request_to("/projects/1");
  EXPECT_EQ(host.before(RULES, project, T0), T0);
  EXPECT_EQ(host.before(RULES, request_to("/projects/2"), T0 + 1s), T0 + 1s);
  EXPECT_EQ(host.before(RULES, request_to("/users/a"), T0 + 2s), T0 + 2s);
  EXPECT_EQ(host.before(RULES, project, T0 + 2s), T0 + 60s);
  // Without rules nothing waits.
  EXPECT_EQ(host.before(PoliteRules{}, project, T0 + 3s), T0 + 3s);
}

TEST(HostRules, OneSetPerHostForTheWholeProcess) {
  HostRules& first = rules_of_host("https://Example.org/api/v4");
  EXPECT_EQ(&first, &rules_of_host("https://example.org:443/other"));
  EXPECT_EQ(first.host(), "example.org");
  EXPECT_NE(&first, &rules_of_host("https://example.org:8443/api/v4"));
  EXPECT_EQ(rules_of_host("http://127.0.0.1:8080/").host(), "127.0.0.1:8080");
}

} // namespace
} // namespace plovrin::net
