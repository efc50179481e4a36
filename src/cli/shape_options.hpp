#pragma once

#include <model/entry_filter.hpp>
#include <model/time_zone.hpp>

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace plovrin::cli {

// Declares `--include GLOB` and `--exclude GLOB` on `command`, each given as
// often as wanted, into `filter`.
void add_filter_options(CLI::App& command, EntryFilter& filter);

// Declares `--tz ZONE` on `command`, read into `zone`. A name no zone has
// lands in `problem` as its message, told after the parse like the other
// wrong values.
void add_zone_option(CLI::App& command,
                     std::optional<TimeZone>& zone,
                     std::optional<std::string>& problem);

} // namespace plovrin::cli
