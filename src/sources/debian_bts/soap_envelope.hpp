#pragma once

#include <sources/debian_bts/bug_status.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources::debian_bts {

// SOAP 1.1 request bodies for the debbugs interface. Parameters are positional
// and typed; the method element carries the "Debbugs/SOAP" namespace.

// get_bugs with one search key and its value, e.g. ("owner", "bob@example.net").
std::string get_bugs_envelope(std::string_view key, std::string_view value);

// get_status with the numbers as one int array whose arrayType holds the exact
// item count (the server pads or rejects the list otherwise).
std::string get_status_envelope(const std::vector<BugNumber>& numbers);

// get_bug_log of one bug, its number as a typed scalar.
std::string get_bug_log_envelope(BugNumber number);

} // namespace plovrin::sources::debian_bts
