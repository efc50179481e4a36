#pragma once

#include <model/datetime.hpp>

#include <string_view>

namespace plovrin {

// ISO 8601 extended date or date-time ("T" or blank between date and time,
// seconds and fraction optional, "Z" or "+HH:MM" optional), converted to UTC.
// Anything else gives nothing. Both the command line and the services' answers
// are read with it.
OptionalDateTime parse_timestamp(std::string_view text);

} // namespace plovrin
