#pragma once

#include <model/datetime.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources::debian_bts {

// The value of the first header field `name` (matched without regard to case)
// in a mail header block, its folded lines joined; nothing when it is absent.
std::optional<std::string> header_field(std::string_view header, std::string_view name);

// Whether a From-style value ("Name <addr>", "addr (Name)" or a bare
// address) names `address`; addresses are compared without regard to case,
// as the tracker's own indexes compare them.
bool names_address(std::string_view value, std::string_view address);
// Whether it names one of `addresses`.
bool names_any(std::string_view value, const std::vector<std::string>& addresses);

// The instant of a Date header (RFC 5322: "[Day, ] DD Mon YYYY HH:MM[:SS]
// zone"), the zone a numeric offset or UT, GMT, Z or a US zone name; nothing
// for anything else.
OptionalDateTime parse_mail_date(std::string_view value);

} // namespace plovrin::sources::debian_bts
