#include <db/errors.hpp>
#include <db/target.hpp>
#include <sources/service_table.hpp>
#include <sources/udd/service.hpp>
#include <sources/udd/source.hpp>

namespace plovrin::sources::udd {

namespace {

// Where the data comes from, without the login: nothing for an address
// libpq cannot read, which the run itself reports.
std::string database_address(const UddOptions& options) {
  try {
    return db::public_address(db::read_target(options.database));
  } catch (const db::ConnectFailure&) {
    return {};
  }
}

} // namespace

const Service& service() {
  static const TableService<UddOptions, UddSource> declared({
      .command = "uploads",
      .source_name = "udd",
      .help = "Debian and Ubuntu package uploads, from the Ultimate Debian Database (UDD).",
      .user_name = "ADDRESS",
      .user_help = "Email address in the uploads' Changed-By or signature (any case). Several "
                   "for a person with more than one.",
      .token = nullptr,
      .options =
          {
              {.name = "database",
               .help = "PostgreSQL connection URI of UDD (default: the public mirror, "
                       "postgresql://udd-mirror:udd-mirror@udd-mirror.debian.net/udd).",
               .kind = ValueKind::Text,
               .field = &UddOptions::database,
               .details = {.value_name = "URI"}},
              {.name = "archive",
               .help = "Whose uploads: debian, ubuntu or both (default: debian).",
               .kind = ValueKind::Choice,
               .field = &UddOptions::archive,
               .details = {.value_name = "{debian,ubuntu,both}",
                           .choices = {"debian", "ubuntu", "both"}}},
          },
      .sections =
          {
              {"uploads",
               "Uploads",
               "Debian uploads the user prepared or signed (with --archive debian or both)."},
              {"closed-by-upload",
               "Bugs closed by uploads",
               "Debian bugs those uploads closed (with --archive debian or both)."},
              {"ubuntu-uploads",
               "Ubuntu uploads",
               "Ubuntu uploads the user prepared or signed (with --archive ubuntu or both)."},
          },
      .several_users = true,
      .address = &database_address,
  });
  return declared;
}

} // namespace plovrin::sources::udd
