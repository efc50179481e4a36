#pragma once

#include <model/activity.hpp>
#include <model/window.hpp>
#include <report/account_report.hpp>
#include <report/output_format.hpp>

#include <string>
#include <vector>

namespace plovrin::report {

// What a run prints for its accounts' reports over `window` in `format`, with
// no trailing line break.
std::string
render_run(OutputFormat format, const Window& window, const std::vector<AccountReport>& accounts);

// The run as a layout for people shows it, `layout` writing each report: the
// reports in order, an empty line between two, a failed account's error
// under its warnings, the name of an account whose origin is shown in its
// header before the service.
std::string reports_in_turn(const std::vector<AccountReport>& accounts,
                            std::string (*layout)(const ActivityReport&));

} // namespace plovrin::report
