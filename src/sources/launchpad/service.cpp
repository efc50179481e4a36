#include <sources/launchpad/service.hpp>
#include <sources/launchpad/source.hpp>
#include <sources/service_table.hpp>
#include <sources/value_names.hpp>

namespace plovrin::sources::launchpad {

const Service& service() {
  static const TableService<LaunchpadOptions, LaunchpadSource> declared({
      .command = "launchpad",
      .source_name = "launchpad",
      .help = "Launchpad activity.",
      .user_name = "username",
      .user_help = "Launchpad username (the ~name).",
      .token = nullptr,
      .options =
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
               .details = {.value_name = "{production,staging}",
                           .choices = {"production", "staging"}}},
              {.name = "service-root",
               .help =
                   "Launchpad web service root URL; overrides --service (e.g. a test instance).",
               .kind = ValueKind::Address,
               .field = &LaunchpadOptions::service_root,
               .details = {.value_name = "URL"}},
          },
      .sections =
          {
              {"authored", "Merge proposals authored", "Merge proposals the user created."},
              {"requested",
               "New review requests received",
               "Reviews the user was asked for in the window."},
              {"reviewed", "Reviews performed", "Merge proposals the user reviewed."},
              {"repositories", "Repositories modified", "The user's git repositories changed."},
              {"bugs", "Bugs", "Bugs the user reported, commented on or is assigned."},
              {"comments",
               "Bugs commented on",
               "Bugs the user commented on in the window; per bug found, one request more and "
               "one per page of its messages.",
               false},
              {"fixed",
               "Bugs fixed",
               "The user's bug tasks whose fix was committed or released in the window; one "
               "request per bug fixed.",
               false},
              {"merged",
               "Merge proposals merged",
               "The user's merge proposals merged in the window, whenever created.",
               false},
              {"ppa-uploads",
               "PPA uploads",
               "Source packages the user uploaded to their own PPAs in the window (not their "
               "teams'); one request for the PPAs and one per PPA.",
               false},
          },
      // As configured, else the root of the instance named.
      .address =
          [](const LaunchpadOptions& options) {
            return options.service_root ? *options.service_root
                                        : resolve_service_root(options.service, std::nullopt).root;
          },
  });
  return declared;
}

} // namespace plovrin::sources::launchpad
