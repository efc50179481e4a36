#pragma once

#include <string_view>

namespace plovrin::util {

// Whether `url` begins with "http://" or "https://", in any case.
bool has_web_scheme(std::string_view url);

} // namespace plovrin::util
