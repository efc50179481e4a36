#pragma once

#include <model/activity.hpp>
#include <model/window.hpp>
#include <report/account_report.hpp>
#include <report/output_format.hpp>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace plovrin::report {

// What a run prints for its accounts' reports over `window` in `format`, with
// no trailing line break.
std::string
render_run(OutputFormat format, const Window& window, const std::vector<AccountReport>& accounts);

// Writes the run as a layout for people shows it to `out`, `layout` writing
// each report: the reports in order, an empty line between two, a failed
// account's error under its warnings, the name of an account whose origin is
// shown in its header before the service.
std::unique_ptr<RunWriter> reports_in_turn(std::ostream& out,
                                           void (*layout)(std::ostream&, const ActivityReport&));

} // namespace plovrin::report
