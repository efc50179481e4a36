#include <CLI/CLI.hpp>
#include <cli/format_option.hpp>
#include <cli/max_requests_option.hpp>
#include <cli/report_request.hpp>
#include <cli/timeout_option.hpp>
#include <sources/value_names.hpp>

namespace plovrin::cli {

void add_report_command(CLI::App& app, ReportRequest& request) {
  CLI::App* command = app.add_subcommand(
      REPORT_COMMAND, "Every account of the config file (or those named), in one report.");
  command->add_option("NAME", request.names, "Accounts to run (default: all).");
  command
      ->add_option("--config",
                   request.config,
                   "Config file (default: $XDG_CONFIG_HOME/plovrin/config.toml, else "
                   "~/.config/plovrin/config.toml).")
      ->type_name(sources::FILE_VALUE);
  CLI::Option* since = command->add_option("--since",
                                           request.period.since,
                                           "Inclusive start as an ISO date/datetime (UTC, or the "
                                           "--tz zone). Default: the config's period, else 7 days "
                                           "ago.");
  CLI::Option* until = command->add_option("--until",
                                           request.period.until,
                                           "Exclusive end as an ISO date/datetime (UTC, or the "
                                           "--tz zone). Default: tomorrow, so today is included.");
  command
      ->add_option("--period",
                   request.period.period,
                   "A named window instead of --since/--until (UTC or the --tz zone, weeks from "
                   "Monday), e.g. "
                   "last-week, 2024-W05, 2024-03, 2024-Q1.")
      ->excludes(since)
      ->excludes(until)
      ->type_name(sources::PERIOD_VALUE);
  add_format_option(*command, request.format, "Default: the config's format, else text.");
  add_timeout_option(*command, request.timeout, "Default: the account's timeout, else 300.");
  add_max_requests_option(
      *command, request.max_requests, "Default: the account's max-requests, else 4.");
  command->add_flag("--quiet,-q", request.quiet, "No progress lines on a terminal.");
}

} // namespace plovrin::cli
