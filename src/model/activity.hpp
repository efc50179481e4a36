#pragma once

#include <model/activity_entry.hpp>
#include <model/datetime.hpp>

#include <optional>
#include <string>
#include <vector>

namespace plovrin {

// One titled block of the report.
struct Section {
  std::string title;
  std::vector<ActivityEntry> entries;
};

// Everything one source gathered for one person and one window.
struct ActivityReport {
  std::string source;
  std::string username;
  DateTime since;
  DateTime until;
  std::vector<Section> sections;
  std::vector<std::string> warnings;
  std::optional<std::string> note;
};

} // namespace plovrin
