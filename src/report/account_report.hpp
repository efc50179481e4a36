#pragma once

#include <model/activity.hpp>

#include <optional>
#include <string>

namespace plovrin::report {

// One account's part of a run: the report it gave or, for an account that
// failed as a whole, its header and window with no sections, and the error.
struct AccountReport {
  ActivityReport report;
  std::optional<std::string> error = {}; // "error: …", the line a single run ends with
};

} // namespace plovrin::report
