#pragma once

#include <string>
#include <string_view>

namespace plovrin::util {

// Whether `url` begins with "http://" or "https://", in any case.
bool has_web_scheme(std::string_view url);

// Whether `value` is an absolute http:// or https:// address with a host.
bool is_web_address(std::string_view value);

// "{option} must be an http:// or https:// address, not '{value}'".
std::string web_address_problem(const std::string& option, const std::string& value);

} // namespace plovrin::util
