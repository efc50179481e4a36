#pragma once

#include <model/activity_entry.hpp>
#include <model/datetime.hpp>
#include <model/time_zone.hpp>

#include <optional>
#include <string>
#include <vector>

namespace plovrin {

// One titled block of the report.
struct Section {
  std::string title;
  std::vector<ActivityEntry> entries;
};

// What one source found for one person and one window.
struct Findings {
  std::vector<Section> sections;
  std::vector<std::string> warnings;
  std::optional<std::string> note;
};

// One account's report: whose and which window it is, and what was found.
struct ActivityReport {
  std::string source;
  std::string username;
  DateTime since;
  DateTime until;
  // The zone whose days the window is counted and shown in.
  TimeZone zone;
  std::vector<Section> sections;
  std::vector<std::string> warnings;
  std::optional<std::string> note;
};

} // namespace plovrin
