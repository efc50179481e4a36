#pragma once

#include <cli/report_request.hpp>
#include <model/period.hpp>
#include <report/output_format.hpp>
#include <sources/account.hpp>

#include <iosfwd>
#include <optional>

namespace plovrin::cli {

// What the command line asks for: one account, the window options and the
// output format.
struct Command {
  sources::Account account;
  PeriodOptions period;
  report::OutputFormat format = report::OutputFormat::text;
};

// Either the command of one service, or a report over the configured
// accounts, or the exit status of a run that ends while parsing: 0 after
// printing help to `out`, 2 after a usage error printed to `err`.
struct ParseOutcome {
  std::optional<Command> command;
  std::optional<ReportRequest> report;
  int exit_status = 0;
};

// Reads the command line of a run that knows `services`.
ParseOutcome parse_args(int argc,
                        const char* const* argv,
                        const sources::ServiceList& services,
                        std::ostream& out,
                        std::ostream& err);

} // namespace plovrin::cli
