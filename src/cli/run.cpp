#include <cli/account_run.hpp>
#include <cli/args.hpp>
#include <cli/report_command.hpp>
#include <cli/run.hpp>
#include <cli/streamed_run.hpp>
#include <cli/write_report.hpp>
#include <model/period.hpp>
#include <system/environment.hpp>
#include <system/terminal.hpp>

#include <unistd.h>

#include <iostream>

namespace plovrin::cli {

RunContext process_context() {
  RunContext context{std::cout, std::cerr};
  context.env = system::env_var;
  context.err_is_terminal = isatty(STDERR_FILENO) == 1;
  context.err_size = [] {
    return system::terminal_size(STDERR_FILENO).value_or(system::TerminalSize{});
  };
  return context;
}

int run(int argc, const char* const* argv, const RunContext& context) {
  std::ostream& out = context.out;
  std::ostream& err = context.err;
  const ParseOutcome parsed = parse_args(argc, argv, context.services, out, err);
  if (parsed.report) {
    return run_report(*parsed.report, context);
  }
  if (!parsed.command) {
    return parsed.exit_status;
  }

  Window window;
  try {
    window = settle_window(parsed.command->period,
                           std::nullopt,
                           context.now(),
                           parsed.command->account.zone.value_or(TimeZone()));
  } catch (const std::exception& failure) {
    err << "error: " << failure.what() << '\n';
    return 1;
  }
  AccountOutcome outcome = run_account(parsed.command->account, window, context.stopwatch, err);
  if (outcome.error) {
    // No report in any format: the error line says it all.
    err << *outcome.error << '\n';
    return outcome.exit_status;
  }
  StreamedRun printed(out, parsed.command->format, window, 1);
  printed.finished(0, report::AccountReport{std::move(outcome.report)});
  if (const auto unwritten = printed.close()) {
    err << write_failure_line(*unwritten) << '\n';
    return 1;
  }
  return 0;
}

} // namespace plovrin::cli
