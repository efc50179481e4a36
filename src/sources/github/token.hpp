#pragma once

#include <sources/github/source.hpp>
#include <sources/toolkit/environment.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources::github {

// GitHub's own REST API root; `gh` keeps its token for it under github.com.
inline constexpr std::string_view DEFAULT_API_ROOT = "https://api.github.com";

// The arguments that make `gh` print the token for the server behind
// `root`. A token kept for github.com must never travel to another server, so
// any other root asks for its own host ("--hostname HOST", port included).
// Nothing when the address names no host, or when the token would travel
// unencrypted (plain http to anything but the loopback interface).
std::optional<std::vector<std::string>> gh_arguments(std::string_view root);

// GITHUB_TOKEN when set and not empty, else the output of `gh auth token`
// (trimmed), else nothing. A missing `gh`, one that fails or one that takes
// longer than `gh_timeout` gives nothing, silently.
std::optional<std::string> discover_token(std::string_view root,
                                          const Environment& environment,
                                          std::chrono::milliseconds gh_timeout);

// The `--token` value when given and not empty, else what discovery finds
// for the options' API root.
std::optional<std::string> choose_token(const GitHubOptions& options);

} // namespace plovrin::sources::github
