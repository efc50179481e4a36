#include <cli/args.hpp>
#include <cli/make_source.hpp>
#include <cli/period.hpp>
#include <cli/run.hpp>
#include <report/render.hpp>

#include <ostream>

namespace plovrin::cli {

int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const ParseOutcome parsed = parse_args(argc, argv, out, err);
  if (!parsed.options) {
    return parsed.exit_status;
  }
  const Options& options = *parsed.options;

  Window window;
  std::unique_ptr<sources::ActivitySource> source;
  try {
    window = resolve_period(options);
    source = make_source(options);
  } catch (const std::exception& failure) {
    err << "error: " << failure.what() << '\n';
    return 1;
  }

  ActivityReport activity;
  try {
    activity = source->collect(options.username, window.since, window.until);
  } catch (const sources::LookupFailure& failure) {
    err << "error: " << failure.what() << '\n';
    return 2;
  } catch (const std::exception& failure) {
    err << "error: failed to fetch activity: " << failure.what() << '\n';
    return 1;
  }
  out << report::format_report(activity) << '\n';
  return 0;
}

} // namespace plovrin::cli
