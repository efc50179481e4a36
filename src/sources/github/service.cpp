#include <sources/github/service.hpp>
#include <sources/github/source.hpp>
#include <sources/service_table.hpp>

namespace plovrin::sources::github {

const Service& service() {
  static const TableService<GitHubOptions, GitHubSource> declared({
      .command = "github",
      .source_name = "github",
      .help = "GitHub activity.",
      .user_name = "username",
      .user_help = "GitHub username.",
      .token = &GitHubOptions::configured_token,
      .options =
          {
              {.name = "token",
               .help = "GitHub token (else GH_TOKEN or GITHUB_TOKEN; GH_ENTERPRISE_TOKEN or "
                       "GITHUB_ENTERPRISE_TOKEN for another --api-url; else `gh auth token`).",
               .kind = ValueKind::Text,
               .field = &GitHubOptions::token,
               .details = {.place = OptionPlace::CommandLineOnly}},
              {.name = "api-url",
               .help = "GitHub REST API root (default: https://api.github.com; GitHub Enterprise "
                       "Server: https://HOST/api/v3).",
               .kind = ValueKind::Address,
               .field = &GitHubOptions::api_url,
               .details = {.value_name = "URL"}},
          },
      .sections =
          {
              {"authored", "Pull requests authored", "Pull requests the user opened."},
              {"reviewed", "Pull requests reviewed", "Pull requests the user reviewed."},
              {"issues", "Issues", "Issues the user opened, commented on or is assigned."},
              {"repositories", "Repositories modified", "The user's repositories pushed to."},
              {"commits", "Commits pushed", "The user's commits in those repositories."},
              {"merged",
               "Pull requests merged",
               "The user's pull requests merged in the window (one search).",
               false},
              {"reviews",
               "Reviews given",
               "Each review the user gave, with its state (the public event stream: up to 3 "
               "requests, shared with comments and closed; 300 events, 30 days).",
               false},
              {"comments",
               "Issues and pull requests commented on",
               "Each item with the user's comments in the window (the event stream; one search "
               "when the window is older than the stream).",
               false},
              {"closed", "Issues closed", "Issues the user closed (the event stream).", false},
              {"contributions",
               "Commits by repository",
               "Each repository the user committed to, organisations included, with the count "
               "(one GraphQL request; needs a token).",
               false},
          },
      .address = [](const GitHubOptions& options) { return options.api_url; },
  });
  return declared;
}

} // namespace plovrin::sources::github
