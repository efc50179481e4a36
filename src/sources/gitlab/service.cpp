/*
 * Declares the gitlab command once, as a table the shared service code reads: its help text, its
 * username argument, where its configured token comes from, its url, token and token-env options,
 * the report sections it offers and the address it reports against. The help text of the comments,
 * merged and closed sections states the extra requests they may cost.
 */
#include <sources/gitlab/service.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/service_table.hpp>

namespace plovrin::sources::gitlab {

// Returns the command's one declaration.
const Service& service() {
  // A function-local static: the table is built on the first call, and every later call gets the
  // same object. Only the token option is marked command-line only; the url option's help names
  // PUBLIC_URL, the same default GitLabOptions holds.
  static const TableService<GitLabOptions, GitLabSource> declared({
      .command = "gitlab",
      .source_name = "gitlab",
      .help = std::string("GitLab activity (") + PUBLIC_HOST +
              " or any self-hosted instance, e.g. Debian Salsa).",
      .user_name = "username",
      .user_help = "GitLab username.",
      .token = &GitLabOptions::configured_token,
      .options =
          {
              {.name = "url",
               .help =
                   std::string("Base URL of the GitLab instance (default: ") + PUBLIC_URL + ").",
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
          },
      .sections =
          {
              {"authored", "Merge requests authored", "Merge requests the user opened."},
              {"approved", "Merge requests approved", "Merge requests the user approved."},
              {"issues", "Issues", "Issues the user opened or is assigned."},
              {"commits", "Commits pushed", "The user's pushes, by project."},
              {"comments",
               "Comments",
               "Issues, merge requests and commits the user commented on, with the count (from "
               "the events; +1 request per item whose event lacks its title).",
               false},
              {"merged",
               "Merge requests merged",
               "Merge requests the user merged, and their own opened in the window and merged "
               "(from the events and the authored listing; +1 request per missing title).",
               false},
              {"closed",
               "Issues and merge requests closed",
               "Issues and merge requests the user closed (from the events; +1 request per "
               "missing title).",
               false},
          },
      .address = [](const GitLabOptions& options) { return options.url; },
  });
  // The reference stays valid for the rest of the run, since it names the static table.
  return declared;
}

} // namespace plovrin::sources::gitlab
