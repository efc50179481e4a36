#pragma once

#include <sources/debian_bts/bug_status.hpp>
#include <sources/debian_bts/soap_errors.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace plovrin::sources::debian_bts {

// Readers of debbugs SOAP answers. Elements are matched by local name, values
// are read as text whatever their xsi:type, and no document type or entity is
// ever expanded: a body that declares one is refused. A SOAP fault raises
// SoapFault; anything else that is not the expected answer raises
// SoapDecodeError.

// The numbers of a get_bugs answer, in the order sent; empty for an empty array.
std::vector<BugNumber> parse_get_bugs_response(std::string_view body);

// The records of a get_status answer, in the order sent; empty for an empty map.
std::vector<BugStatus> parse_get_status_response(std::string_view body);

// The messages of a get_bug_log answer, in the order sent; empty for an empty
// array.
std::vector<LogMessage> parse_get_bug_log_response(std::string_view body);

// The fault that the body carries, if it is a SOAP fault; never raises.
std::optional<SoapFault> find_fault(std::string_view body);

} // namespace plovrin::sources::debian_bts
