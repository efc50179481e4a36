#pragma once

#include <model/entry_filter.hpp>
#include <model/time_zone.hpp>
#include <sources/service.hpp>

#include <optional>
#include <string>
#include <vector>

namespace plovrin::sources {

// One person on one service: what a report is made for. `name` tells the
// accounts of one run apart; `settings` are the service's own options;
// `sections` are those its report holds, `filter` the entries it keeps, and
// `zone` the zone of its days when it has one of its own.
struct Account {
  std::string name;
  const Service* service = nullptr;
  std::vector<std::string> users; // one unless the service takes several
  Settings settings;
  SectionChoice sections;
  EntryFilter filter = {};
  std::optional<TimeZone> zone = std::nullopt;
};

} // namespace plovrin::sources
