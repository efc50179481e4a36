#pragma once

#include <model/window.hpp>
#include <report/account_report.hpp>
#include <report/output_format.hpp>

#include <string>
#include <vector>

namespace plovrin::report {

// What a run prints for its accounts' reports over `window`, with no
// trailing line break: in text and Markdown each report in order, an empty
// line between two, a failed account's error under its warnings; in JSON one
// document for them all.
std::string
render_run(OutputFormat format, const Window& window, const std::vector<AccountReport>& accounts);

} // namespace plovrin::report
