#pragma once

#include <sources/github/source.hpp>
#include <sources/toolkit/token.hpp>
#include <system/environment.hpp>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources::github {

// GitHub's own REST API root; `gh` keeps its token for it under github.com.
inline constexpr std::string_view DEFAULT_API_ROOT = "https://api.github.com";

// The environment variables whose token may travel to `root`, in the order
// they are tried, as the GitHub CLI reads them: GH_TOKEN and GITHUB_TOKEN
// belong to github.com, so any other root reads GH_ENTERPRISE_TOKEN and
// GITHUB_ENTERPRISE_TOKEN instead.
std::array<std::string_view, 2> token_variables(std::string_view root);

// The arguments that make `gh` print the token for the server behind `root`,
// always naming the host, so that neither GH_HOST nor a token kept for
// another server can reach it: "--hostname github.com" for the default root,
// "--hostname HOST[:PORT]" for any other. Nothing when the address names no
// host, or when the token would travel unencrypted (plain http to anything
// but the loopback interface).
std::optional<std::vector<std::string>> gh_arguments(std::string_view root);

// The first of `token_variables(root)` that is set and not empty, else the
// output of `gh auth token` (trimmed), else nothing. A missing `gh`, one that
// fails or one that takes longer than `gh_timeout` gives nothing, silently.
std::optional<FoundToken> discover_token(std::string_view root,
                                         const system::Environment& environment,
                                         std::chrono::milliseconds gh_timeout);

// The `--token` value when given and not empty; else what the config file's
// token-env or token-command gave, when it names one, and no other; else
// what discovery finds for the options' API root.
std::optional<FoundToken> choose_token(const GitHubOptions& options);

// The first warning of a run without a token: why the configured source gave
// none, or what would give `root` one.
std::string missing_token_warning(std::string_view root,
                                  const std::optional<ConfiguredToken>& configured = std::nullopt);

} // namespace plovrin::sources::github
