#pragma once

#include <sources/debian_bts/bug_status.hpp>

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace plovrin::sources::debian_bts {

// The part of a qualified XML name after its prefix: answers use varying
// prefixes and namespaces, so elements are matched by this alone.
std::string_view local_name(std::string_view qualified);

// The text of a scalar element, whatever its xsi:type: its character data,
// base64-decoded when the type is base64Binary (the server sends every
// non-ASCII text that way), as valid UTF-8. Nothing for a nil element or one
// with element children. Raises SoapDecodeError for base64 that does not decode.
std::optional<std::string> scalar_text(pugi::xml_node element);

// A bug number: decimal digits, blanks around them allowed.
std::optional<BugNumber> parse_bug_number(std::string_view text);

// A date as debbugs keeps it: whole seconds since 1970-01-01 UTC, within the
// years 1 to 9999.
OptionalDateTime parse_epoch(std::string_view text);

// Standard base64; blanks and line breaks are skipped, padding is optional.
// Nothing for any other character or an impossible length.
std::optional<std::string> decode_base64(std::string_view text);

// The bytes as UTF-8 text, each invalid sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

} // namespace plovrin::sources::debian_bts
