#pragma once

#include <model/entry_filter.hpp>
#include <model/period.hpp>
#include <model/time_zone.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace plovrin::cli {

inline constexpr const char* REPORT_COMMAND = "report";

// What `plovrin report` is asked for.
struct ReportRequest {
  std::vector<std::string> names; // the accounts to run; empty: all of them
  std::optional<std::string> config;
  PeriodOptions period;
  std::optional<std::string> format; // a name report::read_format knows
  std::vector<std::string> sections; // for every account; empty: each account's own
  // For every account: the patterns given replace the account's own.
  EntryFilter filter;
  std::optional<TimeZone> zone;                // for every account; nothing: each account's own
  std::optional<std::chrono::seconds> timeout; // likewise
  std::optional<int> max_requests;             // likewise
  bool quiet = false;
};

// Declares the `report` sub-command, whose values land in `request`.
void add_report_command(CLI::App& app, ReportRequest& request);

} // namespace plovrin::cli
