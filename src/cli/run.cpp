#include <cli/args.hpp>
#include <cli/make_source.hpp>
#include <cli/run.hpp>
#include <model/period.hpp>
#include <report/render.hpp>

#include <iostream>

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
    err << "error: " << failure.what() << '\n';
    return 2;
  } catch (const sources::SignInFailure& failure) {
    err << "error: " << failure.what() << '\n';
    return 1;
  } catch (const std::exception& failure) {
    err << "error: failed to fetch activity: " << failure.what() << '\n';
    return 1;
  }
  out << report::format_report(activity) << '\n';
  return 0;
}

} // namespace plovrin::cli
