#pragma once

#include <model/datetime.hpp>
#include <sources/debian_bts/bug_status.hpp>
#include <sources/toolkit/tally.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources::debian_bts {

// The messages one of `addresses` sent to a bug in the window, by their From and Date
// headers: how many, and the date of the latest.
using Correspondence = Tally;

Correspondence correspondence(const std::vector<LogMessage>& log,
                              const std::vector<std::string>& addresses,
                              DateTime since,
                              DateTime until);

// When the bug was last closed: the Date of the last message that closed it,
// one sent to "{number}-done@" or "{number}-close@" (as its To, Cc or the
// tracker's Received line tells) or a control mail with a "close {number}"
// line. Nothing when the log holds none.
OptionalDateTime closing_date(const std::vector<LogMessage>& log, BugNumber number);

} // namespace plovrin::sources::debian_bts
