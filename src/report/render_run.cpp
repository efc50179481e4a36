#include <report/json_report.hpp>
#include <report/markdown.hpp>
#include <report/render_run.hpp>
#include <report/text_layout.hpp>
#include <util/text.hpp>

namespace plovrin::report {

namespace {

// The report as the layouts for people show it: an account that failed
// keeps its header, and its error stands under the warnings.
ActivityReport shown_report(const AccountReport& account) {
  ActivityReport report = account.report;
  if (account.error) {
    report.warnings.push_back(*account.error);
  }
  return report;
}

} // namespace

std::string
render_run(OutputFormat format, const Window& window, const std::vector<AccountReport>& accounts) {
  if (format == OutputFormat::json) {
    return json_document(window, accounts);
  }
  std::vector<std::string> blocks;
  blocks.reserve(accounts.size());
  for (const AccountReport& account : accounts) {
    const ActivityReport report = shown_report(account);
    blocks.push_back(format == OutputFormat::markdown ? markdown_report(report)
                                                      : format_report(report));
  }
  return util::joined(blocks, "\n\n");
}

} // namespace plovrin::report
