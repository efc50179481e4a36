#pragma once

#include <cli/account.hpp>
#include <model/activity.hpp>
#include <model/window.hpp>

#include <optional>
#include <string>

namespace plovrin::cli {

// What one account's run gave: its report, or the error line that ends a
// single run with `exit_status`.
struct AccountOutcome {
  ActivityReport report;
  std::optional<std::string> error; // "error: …"
  int exit_status = 0;
};

// Builds the account's source and collects its activity for the window.
AccountOutcome run_account(const Account& account, const Window& window);

// The report of a run that ended with an error: the account's service, user
// and window, and nothing found.
ActivityReport header_report(const Account& account, const Window& window);

} // namespace plovrin::cli
