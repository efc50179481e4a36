#include <db/array_literal.hpp>
#include <sources/source.hpp>
#include <sources/udd/queries.hpp>
#include <util/text.hpp>

#include <chrono>
#include <cstddef>

namespace plovrin::sources::udd {

namespace {

// The person's addresses ($1) in lower case; the window is $2 <= date < $3.
constexpr const char* PERSON =
    "WITH RECURSIVE person(address) AS (SELECT lower(a) FROM unnest($1::text[]) AS a),\n";

constexpr const char* IS_PERSON = " IN (SELECT address FROM person)";

// The uploads of the person in the window. With an index on (distribution,
// date) the few distribution names are found by walking the index, and each
// one's range of dates is read from it, so the table is never scanned whole
// (an upload without a distribution is not found this way). OFFSET 0 keeps
// the planner from merging the per-distribution reads into one scan of the
// whole index by date.
std::string matched(const Archive& archive) {
  const std::string table = archive.history;
  const std::string by_person = "lower(u.changed_by_email)" + std::string(IS_PERSON) +
                                " OR lower(u.signed_by_email)" + IS_PERSON;
  const std::string in_window = "u.date >= $2::timestamptz AND u.date < $3::timestamptz";
  if (!archive.distribution_date_index) {
    return "matched AS (SELECT * FROM " + table + " u WHERE " + in_window + " AND (" + by_person +
           "))\n";
  }
  return "distributions(name) AS ((SELECT distribution FROM " + table +
         " WHERE distribution IS NOT NULL ORDER BY distribution LIMIT 1)\n"
         "  UNION ALL SELECT (SELECT h.distribution FROM " +
         table +
         " h WHERE h.distribution > d.name ORDER BY h.distribution LIMIT 1)\n"
         "  FROM distributions d WHERE d.name IS NOT NULL),\n"
         "matched AS (SELECT u.* FROM distributions d CROSS JOIN LATERAL (SELECT * FROM " +
         table + " u WHERE u.distribution = d.name AND " + in_window + " OFFSET 0) u\n  WHERE " +
         by_person + ")\n";
}

// The upload's date as microseconds since the epoch, which reads exactly.
constexpr const char* DATE_US = "(extract(epoch FROM m.date) * 1000000)::bigint AS date_us";

const std::string& required(const db::Rows& rows, std::size_t row, std::size_t column) {
  const db::Value& value = rows.at(row, column);
  if (!value) {
    throw UnexpectedResponse("an upload without source, version or date");
  }
  return *value;
}

DateTime date_of(const db::Rows& rows, std::size_t row, std::size_t column) {
  const auto micros = util::parse_integer(required(rows, row, column));
  if (!micros) {
    throw UnexpectedResponse("an upload date that is not a number");
  }
  return DateTime{std::chrono::microseconds{*micros}};
}

bool is_true(const db::Value& value) { return value == "t"; }

std::string window_end(DateTime instant) { return iso_text(instant) + "Z"; }

std::vector<std::string> parameters(const std::vector<std::string>& addresses,
                                    const Window& window) {
  return {db::array_literal(addresses), window_end(window.since), window_end(window.until)};
}

} // namespace

std::string uploads_statement(const Archive& archive) {
  return std::string(PERSON) + matched(archive) +
         "SELECT m.source, m.version::text AS version, m.distribution, " + DATE_US +
         ", m.nmu,\n"
         "  coalesce(nullif(m.changed_by_name, ''), m.changed_by) AS changed_by,\n"
         "  coalesce(lower(m.changed_by_email)" +
         IS_PERSON +
         ", false) AS changed_by_person,\n"
         "  coalesce(nullif(m.signed_by_name, ''), m.signed_by) AS signed_by,\n"
         "  coalesce(lower(m.signed_by_email)" +
         IS_PERSON +
         ", false) AS signed_by_person\n"
         "FROM matched m ORDER BY m.date DESC, m.source, m.version";
}

std::string closed_bugs_statement() {
  return std::string(PERSON) + matched(DEBIAN) +
         "SELECT c.bug, m.source, m.version::text AS version, " + DATE_US +
         "\nFROM matched m JOIN upload_history_closes c"
         " ON c.source = m.source AND c.version = m.version\n"
         "ORDER BY m.date DESC, c.bug";
}

std::vector<Upload> find_uploads(db::Connection& connection,
                                 const Archive& archive,
                                 const std::vector<std::string>& addresses,
                                 const Window& window) {
  const db::Rows rows = connection.query(uploads_statement(archive), parameters(addresses, window));
  const std::size_t source = rows.column("source");
  const std::size_t version = rows.column("version");
  const std::size_t distribution = rows.column("distribution");
  const std::size_t date = rows.column("date_us");
  const std::size_t nmu = rows.column("nmu");
  const std::size_t changed_by = rows.column("changed_by");
  const std::size_t changed_by_person = rows.column("changed_by_person");
  const std::size_t signed_by = rows.column("signed_by");
  const std::size_t signed_by_person = rows.column("signed_by_person");
  std::vector<Upload> uploads;
  uploads.reserve(rows.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    uploads.push_back(Upload{
        .source = required(rows, row, source),
        .version = required(rows, row, version),
        .distribution = rows.at(row, distribution),
        .date = date_of(rows, row, date),
        .nmu = is_true(rows.at(row, nmu)),
        .changed_by = rows.at(row, changed_by),
        .changed_by_person = is_true(rows.at(row, changed_by_person)),
        .signed_by = rows.at(row, signed_by),
        .signed_by_person = is_true(rows.at(row, signed_by_person)),
    });
  }
  return uploads;
}

std::vector<ClosedBug> find_closed_bugs(db::Connection& connection,
                                        const std::vector<std::string>& addresses,
                                        const Window& window) {
  const db::Rows rows = connection.query(closed_bugs_statement(), parameters(addresses, window));
  const std::size_t bug = rows.column("bug");
  const std::size_t source = rows.column("source");
  const std::size_t version = rows.column("version");
  const std::size_t date = rows.column("date_us");
  std::vector<ClosedBug> closed;
  closed.reserve(rows.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const auto number = util::parse_integer(required(rows, row, bug));
    if (!number) {
      throw UnexpectedResponse("a closed bug whose number is not a number");
    }
    closed.push_back(ClosedBug{
        .bug = *number,
        .source = required(rows, row, source),
        .version = required(rows, row, version),
        .date = date_of(rows, row, date),
    });
  }
  return closed;
}

} // namespace plovrin::sources::udd
