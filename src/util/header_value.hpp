#pragma once

#include <string_view>

namespace plovrin::util {

// Whether `value` can travel as an HTTP header value unchanged: printable
// ASCII only. Line breaks and NUL would end or split the header, and other
// control or non-ASCII bytes are mangled or refused on the way.
bool fits_header_value(std::string_view value);

} // namespace plovrin::util
