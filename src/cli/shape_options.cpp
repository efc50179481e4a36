#include <CLI/CLI.hpp>
#include <cli/shape_options.hpp>

namespace plovrin::cli {

void add_filter_options(CLI::App& command, EntryFilter& filter) {
  command
      .add_option("--include",
                  filter.include,
                  "Only entries of a repository, project, target or package matching GLOB "
                  "(* and ?, any case); repeatable.")
      ->type_name("GLOB")
      ->allow_extra_args(false);
  command
      .add_option("--exclude",
                  filter.exclude,
                  "No entries of a repository, project, target or package matching GLOB; "
                  "repeatable.")
      ->type_name("GLOB")
      ->allow_extra_args(false);
}

void add_zone_option(CLI::App& command,
                     std::optional<TimeZone>& zone,
                     std::optional<std::string>& problem) {
  command
      .add_option_function<std::string>(
          "--tz",
          [&zone, &problem](const std::string& name) {
            zone = TimeZone::named(name);
            if (!zone && !problem) {
              problem = time_zone_problem(name);
            }
          },
          "Days, periods and dates in this IANA time zone, such as Europe/Berlin "
          "(default: UTC).")
      ->type_name("ZONE");
}

} // namespace plovrin::cli
