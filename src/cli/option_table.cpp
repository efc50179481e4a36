/*
 * Holds one table per service, each a function-local static built on first call and returned by
 * reference, giving its sub-command, report source name, help, positional user argument and
 * options with their kinds, target fields and details. source_name_of searches all four through
 * for_each_service.
 */
#include <cli/option_table.hpp>
#include <cli/value_names.hpp>

namespace plovrin::cli {

namespace {

using sources::debian_bts::DebianBtsOptions;
using sources::github::GitHubOptions;
using sources::gitlab::GitLabOptions;
using sources::launchpad::LaunchpadOptions;

} // namespace

const ServiceTable<LaunchpadOptions>& launchpad_table() {
  // Positional fields follow ServiceTable: command, source name, help, user argument name and
  // help, takes_token. Here takes_token is false; credentials-file names a file with FILE_VALUE,
  // which command_tree turns into file name completion, and service's braced value name shows the
  // same words its choices list.
  static const ServiceTable<LaunchpadOptions> table{
      "launchpad",
      "launchpad",
      "Launchpad activity.",
      "username",
      "Launchpad username (the ~name).",
      false,
      {
          {.name = "anonymous",
           .help = "Anonymous access: public data only, no OAuth.",
           .kind = ValueKind::Flag,
           .field = &LaunchpadOptions::anonymous},
          {.name = "credentials-file",
           .help = "OAuth token file path.",
           .kind = ValueKind::Text,
           .field = &LaunchpadOptions::credentials_file,
           .details = {.value_name = FILE_VALUE}},
          {.name = "service",
           .help = "Launchpad instance: production or staging.",
           .kind = ValueKind::Choice,
           .field = &LaunchpadOptions::service,
           .details = {.value_name = "{production,staging}", .choices = {"production", "staging"}}},
          {.name = "service-root",
           .help = "Launchpad web service root URL; overrides --service (e.g. a test instance).",
           .kind = ValueKind::Address,
           .field = &LaunchpadOptions::service_root,
           .details = {.value_name = "URL"}},
      }};
  // Static initialization runs once, even when the first calls come from several threads.
  return table;
}

const ServiceTable<GitHubOptions>& github_table() {
  // takes_token is true here, while the token option itself can only be given on the command line.
  static const ServiceTable<GitHubOptions> table{
      "github",
      "github",
      "GitHub activity.",
      "username",
      "GitHub username.",
      true,
      {
          {.name = "token",
           .help = "GitHub token (or set GITHUB_TOKEN env var).",
           .kind = ValueKind::Text,
           .field = &GitHubOptions::token,
           .details = {.place = OptionPlace::CommandLineOnly}},
          {.name = "api-url",
           .help =
               "GitHub REST API root (default: https://api.github.com; GitHub Enterprise Server: "
               "https://HOST/api/v3).",
           .kind = ValueKind::Address,
           .field = &GitHubOptions::api_url,
           .details = {.value_name = "URL"}},
      }};
  return table;
}

const ServiceTable<GitLabOptions>& gitlab_table() {
  using sources::gitlab::PUBLIC_HOST;
  using sources::gitlab::PUBLIC_URL;
  // Help texts are built from PUBLIC_HOST and PUBLIC_URL on the first call, so they follow those
  // constants.
  static const ServiceTable<GitLabOptions> table{
      "gitlab",
      "gitlab",
      std::string("GitLab activity (") + PUBLIC_HOST +
          " or any self-hosted instance, e.g. Debian Salsa).",
      "username",
      "GitLab username.",
      true,
      {
          {.name = "url",
           .help = std::string("Base URL of the GitLab instance (default: ") + PUBLIC_URL + ").",
           .kind = ValueKind::Address,
           .field = &GitLabOptions::url},
          {.name = "token",
           .help = "API token (overrides env discovery).",
           .kind = ValueKind::Text,
           .field = &GitLabOptions::token,
           .details = {.place = OptionPlace::CommandLineOnly}},
          {.name = "token-env",
           .help = "Env var holding the API token (see README for discovery order).",
           .kind = ValueKind::Text,
           .field = &GitLabOptions::token_env,
           .details = {.value_name = "VAR"}},
      }};
  return table;
}

const ServiceTable<DebianBtsOptions>& bts_table() {
  // The sub-command is "bts" while the report header shows "debian-bts"; the user argument is
  // named ADDRESS rather than username.
  static const ServiceTable<DebianBtsOptions> table{
      "bts",
      "debian-bts",
      "Debian Bug Tracking System activity.",
      "ADDRESS",
      "Email address used on Debian bugs (submitter/owner).",
      false,
      {
          {.name = "server",
           .help = "Bug tracker web address used in bug links (default: https://bugs.debian.org).",
           .kind = ValueKind::Address,
           .field = &DebianBtsOptions::server,
           .details = {.value_name = "URL"}},
          {.name = "soap-url",
           .help = "SOAP endpoint of the bug tracker (default: "
                   "https://bugs.debian.org/cgi-bin/soap.cgi).",
           .kind = ValueKind::Address,
           .field = &DebianBtsOptions::soap_url,
           .details = {.value_name = "URL"}},
      }};
  return table;
}

std::string source_name_of(const std::string& command) {
  std::string found = command;
  // Every table is visited and the last match kept; the four commands differ, so at most one
  // matches: "bts" gives "debian-bts", "github" gives "github", and an unknown "other" stays
  // "other".
  for_each_service([&](const auto& table) {
    if (table.command == command) {
      found = table.source_name;
    }
  });
  return found;
}

} // namespace plovrin::cli
