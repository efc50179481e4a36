#include <cli/args.hpp>
#include <cli/make_source.hpp>
#include <cli/run.hpp>
#include <cli/write_report.hpp>
#include <model/period.hpp>
#include <report/render.hpp>

#include <iostream>
#include <util/terminal_text.hpp>

namespace plovrin::cli {

RunContext process_context() { return RunContext{std::cout, std::cerr}; }

int run(int argc, const char* const* argv, const RunContext& context) {
  std::ostream& out = context.out;
  std::ostream& err = context.err;
  const ParseOutcome parsed = parse_args(argc, argv, out, err);
  if (!parsed.command) {
    return parsed.exit_status;
  }
  const Account& account = parsed.command->account;

  Window window;
  std::unique_ptr<sources::ActivitySource> source;
  try {
    window = resolve_period(parsed.command->period, context.now());
    source = make_source(account);
  } catch (const std::exception& failure) {
    err << "error: " << failure.what() << '\n';
    return 1;
  }

  ActivityReport activity;
  try {
    activity = source->collect(account.user, window.since, window.until);
  } catch (const sources::LookupFailure& failure) {
    err << util::message_line("error: " + std::string(failure.what())) << '\n';
    return 2;
  } catch (const std::exception& failure) {
    err << util::message_line("error: failed to fetch activity: " + std::string(failure.what()))
        << '\n';
    return 1;
  }
  if (const auto reason = write_report(out, report::format_report(activity))) {
    err << "error: cannot write the report: " << *reason << '\n';
    return 1;
  }
  return 0;
}

} // namespace plovrin::cli
