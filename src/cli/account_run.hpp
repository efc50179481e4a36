#pragma once

#include <model/activity.hpp>
#include <model/window.hpp>
#include <net/deadline.hpp>
#include <net/request_limit.hpp>
#include <sources/account.hpp>

#include <iosfwd>
#include <optional>
#include <string>

namespace plovrin::cli {

// What one account's run gave: its report (nothing found when it ended with
// an error), or the error line that ends a single run with `exit_status`.
struct AccountOutcome {
  ActivityReport report;
  std::optional<std::string> error; // "error: …"
  int exit_status = 0;
};

// Builds the account's source and collects its activity for the window. Its
// transfers end when its timeout (read on `clock` from the moment the source
// is made) runs out, and then it fails as a whole, whatever its source made
// of the ended transfers. A source that must ask the person something writes
// to `prompt`.
AccountOutcome run_account(const sources::Account& account,
                           const Window& window,
                           const net::SteadyClock& clock,
                           std::ostream& prompt);

} // namespace plovrin::cli
