#pragma once

#include <sources/debian_bts/source.hpp>
#include <sources/github/source.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/launchpad/source.hpp>

#include <string>
#include <variant>

namespace plovrin::cli {

// The construction options of one of the sources.
using SourceOptions = std::variant<sources::launchpad::LaunchpadOptions,
                                   sources::github::GitHubOptions,
                                   sources::gitlab::GitLabOptions,
                                   sources::debian_bts::DebianBtsOptions>;

// One person on one service: what a report is made for. `service` is the
// sub-command's name; `name` tells accounts of one run apart.
struct Account {
  std::string name;
  std::string service;
  std::string user;
  SourceOptions options;
};

} // namespace plovrin::cli
