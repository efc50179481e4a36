#pragma once

#include <sources/debian_bts/source.hpp>
#include <sources/github/source.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/launchpad/source.hpp>

#include <iosfwd>
#include <optional>
#include <string>

namespace plovrin::cli {

// The parsed command line: the sub-command (`source`), the user name, the
// window options and the chosen source's construction options.
struct Options {
  std::string source;
  std::string username;
  std::optional<std::string> since;
  std::optional<std::string> until;
  sources::launchpad::LaunchpadOptions launchpad;
  sources::github::GitHubOptions github;
  sources::gitlab::GitLabOptions gitlab;
  sources::debian_bts::DebianBtsOptions bts;
};

// Either the options, or the exit status of a run that ends while parsing:
// 0 after printing help to `out`, 2 after a usage error printed to `err`.
struct ParseOutcome {
  std::optional<Options> options;
  int exit_status = 0;
};

ParseOutcome parse_args(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace plovrin::cli
