#pragma once

#include <cli/account.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace plovrin::cli {

// How a value is read and checked.
enum class ValueKind {
  Text,
  Address, // an absolute http:// or https:// address
  Flag,    // present or absent on the command line, true or false in a file
  Choice,  // one of `choices`
};

// Where an option may be given.
enum class OptionPlace { Everywhere, CommandLineOnly };

// The field of one source's options that an option sets.
template <class SourceOptionsOf>
using OptionField = std::variant<std::string SourceOptionsOf::*,
                                 std::optional<std::string> SourceOptionsOf::*,
                                 bool SourceOptionsOf::*>;

// What most options leave as it is.
struct OptionDetails {
  std::string value_name{}; // shown after the option in usage lines; empty: from the name
  std::vector<std::string> choices{};
  OptionPlace place = OptionPlace::Everywhere;
};

// One option of a service: `name` without the leading dashes, as the command
// line and the config file both spell it.
template <class SourceOptionsOf> struct OptionSpec {
  std::string name;
  std::string help;
  ValueKind kind;
  OptionField<SourceOptionsOf> field;
  OptionDetails details{};
};

// One service: its sub-command, the source name its report header shows and
// its options in help order.
template <class SourceOptionsOf> struct ServiceTable {
  std::string command;
  std::string source_name;
  std::string help;
  std::string user_name; // the positional argument's name in help
  std::string user_help;
  bool takes_token; // whether token-env and token-command make sense in a file
  std::vector<OptionSpec<SourceOptionsOf>> options;
};

const ServiceTable<sources::launchpad::LaunchpadOptions>& launchpad_table();
const ServiceTable<sources::github::GitHubOptions>& github_table();
const ServiceTable<sources::gitlab::GitLabOptions>& gitlab_table();
const ServiceTable<sources::debian_bts::DebianBtsOptions>& bts_table();

// Calls `visit` with each service's table, in sub-command order.
template <class Visit> void for_each_service(Visit&& visit) {
  visit(launchpad_table());
  visit(github_table());
  visit(gitlab_table());
  visit(bts_table());
}

// The source name of the service `command`; the command itself when unknown.
std::string source_name_of(const std::string& command);

} // namespace plovrin::cli
