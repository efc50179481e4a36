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

// The report of a run that ended with `outcome.error`: its header and period
// lines, and the error under the warnings.
ActivityReport error_report(const Account& account, const Window& window, const std::string& error);

} // namespace plovrin::cli
