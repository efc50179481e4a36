#pragma once

#include <model/activity.hpp>

#include <optional>
#include <string>

namespace plovrin::report {

// The configured account a report of a run over several comes from, so that
// two accounts of one service and person can be told apart.
struct AccountOrigin {
  std::string name = {}; // as the config file names it
  std::string url = {};  // the address of the service it asks (an instance, an API root)
  // Whether the headers for people name it: a name that only repeats the
  // account's type says nothing the service does not.
  bool in_header = false;
};

// One account's part of a run: the report it gave or, for an account that
// failed as a whole, its header and window with no sections, and the error.
struct AccountReport {
  ActivityReport report;
  std::optional<std::string> error = {};    // "error: …", the line a single run ends with
  std::optional<AccountOrigin> origin = {}; // nothing in a run of one sub-command
};

} // namespace plovrin::report
