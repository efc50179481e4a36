#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plovrin::util {

// The address with every trailing "/" removed, so paths can be appended.
std::string without_trailing_slashes(std::string_view url);

// The authority of "scheme://authority/path?query#fragment" or of
// "//authority/path", user information included, as a view into `url`;
// nothing when `url` starts with neither.
std::optional<std::string_view> authority_of(std::string_view url);

// "HOST" or "HOST:PORT" of an authority, without its user information.
std::string_view without_user_info(std::string_view authority);

} // namespace plovrin::util
