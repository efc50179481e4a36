#include <sources/debian_bts/service.hpp>
#include <sources/debian_bts/source.hpp>
#include <sources/service_table.hpp>

namespace plovrin::sources::debian_bts {

const Service& service() {
  static const TableService<DebianBtsOptions, DebianBtsSource> declared({
      .command = "bts",
      .source_name = "debian-bts",
      .help = "Debian Bug Tracking System activity.",
      .user_name = "ADDRESS",
      .user_help = "Email address used on Debian bugs (submitter/owner). Several for a person "
                   "with more than one: each bug is listed once.",
      .token = nullptr,
      .options =
          {
              {.name = "server",
               .help =
                   "Bug tracker web address used in bug links (default: https://bugs.debian.org).",
               .kind = ValueKind::Address,
               .field = &DebianBtsOptions::server,
               .details = {.value_name = "URL"}},
              {.name = "soap-url",
               .help = "SOAP endpoint of the bug tracker (default: "
                       "https://bugs.debian.org/cgi-bin/soap.cgi).",
               .kind = ValueKind::Address,
               .field = &DebianBtsOptions::soap_url,
               .details = {.value_name = "URL"}},
          },
      .sections =
          {
              {"filed", "Bugs filed", "Bugs the user submitted."},
              {"owned", "Bugs owned, updated", "Bugs the user owns that changed."},
              {"closed",
               "Bugs closed",
               "Bugs the user closed (1 get_bugs by correspondent, the shared status request, "
               "then 1 bug-log request per bug they closed that changed in or after the window).",
               false},
              {"corresponded",
               "Bugs corresponded on",
               "Bugs the user wrote to, with the count (1 get_bugs by correspondent, the shared "
               "status request, then 1 bug-log request per bug that changed in or after the "
               "window).",
               false},
          },
      .several_users = true,
      .address = [](const DebianBtsOptions& options) { return options.server; },
  });
  return declared;
}

} // namespace plovrin::sources::debian_bts
