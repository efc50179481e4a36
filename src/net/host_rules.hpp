#pragma once

#include <net/http_client.hpp>
#include <net/pace.hpp>
#include <net/polite_rules.hpp>
#include <net/retry_after.hpp>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace plovrin::net {

// How one host's requests stand against the rules: whether a one-at-a-time
// request is under way, and when the paced ones started. Every client of the
// host shares it, from any thread; it never waits itself, it says how long to.
class HostRules {
public:
  explicit HostRules(std::string host);

  // Before each sending of a request: the moment it may start, taken for it;
  // nothing while a one-at-a-time request is under way (ask again once that
  // one is over).
  std::optional<Pace::TimePoint>
  before(const PoliteRules& rules, const Request& request, Pace::TimePoint now);

  // After each sending, whatever became of it (`answer` is null when none
  // came): how long to wait before sending it again, or nothing when what
  // came stands. Raises RateLimited as retry_wait does. `left` is how long
  // the request may still take.
  std::optional<std::chrono::milliseconds> after(const PoliteRules& rules,
                                                 const Request& request,
                                                 const Response* answer,
                                                 int retries_done,
                                                 WallClock::time_point now,
                                                 std::chrono::milliseconds left);

  const std::string& host() const { return host_; }

private:
  std::string host_;
  std::mutex mutex_;
  bool one_at_a_time_under_way_ = false;
  std::optional<Pace> pace_;
};

// The rules of the host of `url` (see server_name), one per host for the
// whole process.
HostRules& rules_of_host(std::string_view url);

} // namespace plovrin::net
