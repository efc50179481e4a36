#include <report/render_run.hpp>

#include <ostream>
#include <sstream>

namespace plovrin::report {

namespace {

// The report as the layouts for people show it: an account that failed
// keeps its header, and its error stands under the warnings; a named
// account's header says "{name} ({service})" where the service stood.
ActivityReport shown_report(AccountReport account) {
  ActivityReport report = std::move(account.report);
  if (account.origin && account.origin->in_header) {
    report.source = account.origin->name + " (" + report.source + ")";
  }
  if (account.error) {
    report.warnings.push_back(*account.error);
  }
  return report;
}

class InTurn : public RunWriter {
public:
  InTurn(std::ostream& out, void (*layout)(std::ostream&, const ActivityReport&))
      : out_(out), layout_(layout) {}

  void account(AccountReport account) override {
    if (!first_) {
      out_ << "\n\n";
    }
    first_ = false;
    layout_(out_, shown_report(std::move(account)));
  }

  void finish() override {}

private:
  std::ostream& out_;
  void (*layout_)(std::ostream&, const ActivityReport&);
  bool first_ = true;
};

} // namespace

std::string
render_run(OutputFormat format, const Window& window, const std::vector<AccountReport>& accounts) {
  std::ostringstream text;
  const std::unique_ptr<RunWriter> writer = format.start(text, window);
  for (const AccountReport& account : accounts) {
    writer->account(account);
  }
  writer->finish();
  return text.str();
}

std::unique_ptr<RunWriter> reports_in_turn(std::ostream& out,
                                           void (*layout)(std::ostream&, const ActivityReport&)) {
  return std::make_unique<InTurn>(out, layout);
}

} // namespace plovrin::report
