#include <report/render_run.hpp>
#include <util/text.hpp>

namespace plovrin::report {

namespace {

// The report as the layouts for people show it: an account that failed
// keeps its header, and its error stands under the warnings; a named
// account's header says "{name} ({service})" where the service stood.
ActivityReport shown_report(const AccountReport& account) {
  ActivityReport report = account.report;
  if (account.origin && account.origin->in_header) {
    report.source = account.origin->name + " (" + report.source + ")";
  }
  if (account.error) {
    report.warnings.push_back(*account.error);
  }
  return report;
}

} // namespace

std::string
render_run(OutputFormat format, const Window& window, const std::vector<AccountReport>& accounts) {
  return format.write(window, accounts);
}

std::string reports_in_turn(const std::vector<AccountReport>& accounts,
                            std::string (*layout)(const ActivityReport&)) {
  std::vector<std::string> blocks;
  blocks.reserve(accounts.size());
  for (const AccountReport& account : accounts) {
    blocks.push_back(layout(shown_report(account)));
  }
  return util::joined(blocks, "\n\n");
}

} // namespace plovrin::report
