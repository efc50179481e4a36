#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources::github {

// GitHub's own REST API root; `gh` keeps its token for it under github.com.
inline constexpr std::string_view DEFAULT_API_ROOT = "https://api.github.com";

// The address with every trailing "/" removed, so paths can be appended.
std::string api_root(std::string_view url);

// The arguments that make `gh` print the token for the server behind
// `root`. A token kept for github.com must never travel to another server, so
// any other root asks for its own host ("--hostname HOST", port included).
// Nothing when the address names no host, or when the token would travel
// unencrypted (plain http to anything but the loopback interface).
std::optional<std::vector<std::string>> gh_arguments(std::string_view root);

// GITHUB_TOKEN when set and not empty, else the output of `gh auth token`
// (trimmed), else nothing. A missing `gh`, one that fails or one that takes
// longer than five seconds gives nothing, silently.
std::optional<std::string> _discover_token(std::string_view root);

// The `--token` value when given and not empty, else what discovery finds.
std::optional<std::string> choose_token(const std::optional<std::string>& option,
                                        std::string_view root);

} // namespace plovrin::sources::github
