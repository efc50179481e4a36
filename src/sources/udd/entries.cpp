#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/entries.hpp>
#include <sources/udd/entries.hpp>

#include <string>
#include <utility>
#include <vector>

namespace plovrin::sources::udd {

namespace {

// Who else took part in the upload, when the person did only half of it.
std::optional<std::string> sponsorship(const Upload& upload) {
  if (upload.signed_by_person && !upload.changed_by_person && upload.changed_by) {
    return "sponsored for " + *upload.changed_by;
  }
  if (upload.changed_by_person && !upload.signed_by_person && upload.signed_by) {
    return "sponsored by " + *upload.signed_by;
  }
  return std::nullopt;
}

} // namespace

ActivityEntry upload_entry(const Upload& upload) {
  std::vector<std::string> facts;
  if (upload.distribution) {
    facts.push_back(*upload.distribution);
  }
  if (upload.nmu) {
    facts.emplace_back("NMU");
  }
  if (auto sponsor = sponsorship(upload)) {
    facts.push_back(std::move(*sponsor));
  }
  facts.push_back("uploaded " + fmt_date(upload.date));
  const std::string title = upload.source + " " + upload.version;
  return make_entry(
      {.kind = EntryKind::upload, .title = title, .date = upload.date, .repository = upload.source},
      {title, join_facts(std::move(facts))});
}

ActivityEntry closed_bug_entry(const ClosedBug& closed) {
  const std::string number = std::to_string(closed.bug);
  const std::string url = "https://bugs.debian.org/" + number;
  return make_entry(
      {.kind = EntryKind::closed_by_upload,
       .title = closed.source,
       .url = url,
       .date = closed.date,
       .repository = closed.source,
       .number = closed.bug,
       .reference = bug_reference(closed.bug),
       .closed = closed.date},
      {"[#" + number + "] " + closed.source,
       join_facts({"closed by " + closed.version, "uploaded " + fmt_date(closed.date)}),
       url});
}

} // namespace plovrin::sources::udd
