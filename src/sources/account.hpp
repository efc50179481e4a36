#pragma once

#include <model/entry_filter.hpp>
#include <model/time_zone.hpp>
#include <sources/service.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::sources {

// How long an account may take unless it says otherwise, and the most it
// may say.
inline constexpr std::chrono::seconds DEFAULT_TIMEOUT{300};
inline constexpr std::chrono::seconds MAX_TIMEOUT{86'400};

// How many requests of an account may be in flight to one server at once
// unless it says otherwise, and the most it may say.
inline constexpr int DEFAULT_MAX_REQUESTS = 4;
inline constexpr int MAX_REQUESTS_LIMIT = 64;

// One person on one service: what a report is made for. `name` tells the
// accounts of one run apart; `settings` are the service's own options;
// `sections` are those its report holds, `filter` the entries it keeps,
// `zone` the zone of its days when it has one of its own, `timeout` how
// long it may take when not DEFAULT_TIMEOUT, and `max_requests` how many of
// its requests may be in flight to one server when not DEFAULT_MAX_REQUESTS.
struct Account {
  std::string name;
  const Service* service = nullptr;
  std::vector<std::string> users; // one unless the service takes several
  Settings settings;
  SectionChoice sections;
  EntryFilter filter = {};
  std::optional<TimeZone> zone = std::nullopt;
  std::optional<std::chrono::seconds> timeout = std::nullopt;
  std::optional<int> max_requests = std::nullopt;
};

} // namespace plovrin::sources
