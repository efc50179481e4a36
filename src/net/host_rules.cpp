#include <net/host_rules.hpp>
#include <net/retry_rule.hpp>
#include <net/url.hpp>

#include <map>
#include <memory>
#include <utility>

namespace plovrin::net {

namespace {

bool is_one_at_a_time(const PoliteRules& rules, const Request& request) {
  return rules.one_at_a_time != nullptr && rules.one_at_a_time(request);
}

} // namespace

HostRules::HostRules(std::string host) : host_(std::move(host)) {}

std::optional<Pace::TimePoint>
HostRules::before(const PoliteRules& rules, const Request& request, Pace::TimePoint now) {
  const std::lock_guard lock(mutex_);
  if (is_one_at_a_time(rules, request)) {
    if (one_at_a_time_under_way_) {
      return std::nullopt;
    }
    one_at_a_time_under_way_ = true;
  }
  if (rules.paced == nullptr || !rules.paced(request)) {
    return now;
  }
  if (!pace_) {
    pace_.emplace(rules.paced_count, rules.paced_period);
  }
  return pace_->reserve(now);
}

std::optional<std::chrono::milliseconds> HostRules::after(const PoliteRules& rules,
                                                          const Request& request,
                                                          const Response* answer,
                                                          int retries_done,
                                                          WallClock::time_point now,
                                                          std::chrono::milliseconds left) {
  if (is_one_at_a_time(rules, request)) {
    const std::lock_guard lock(mutex_);
    one_at_a_time_under_way_ = false;
  }
  if (answer == nullptr) {
    return std::nullopt;
  }
  return retry_wait(answer->status, answer->headers, retries_done, now, left, host_);
}

HostRules& rules_of_host(std::string_view url) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<HostRules>, std::less<>> hosts;
  const std::string host = server_name(url);
  const std::lock_guard lock(mutex);
  auto& rules = hosts[host];
  if (!rules) {
    rules = std::make_unique<HostRules>(host);
  }
  return *rules;
}

} // namespace plovrin::net
