#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/entries.hpp>
#include <sources/udd/entries.hpp>

#include <string>
#include <utility>
#include <vector>

namespace plovrin::sources::udd {

namespace {

// Who else took part in the upload, when the person did only half of it.
std::optional<std::string> sponsored_for(const Upload& upload) {
  return upload.signed_by_person && !upload.changed_by_person ? upload.changed_by : std::nullopt;
}

std::optional<std::string> sponsored_by(const Upload& upload) {
  return upload.changed_by_person && !upload.signed_by_person ? upload.signed_by : std::nullopt;
}

} // namespace

ActivityEntry upload_entry(const Upload& upload) {
  EntryData data{.kind = EntryKind::upload,
                 .title = upload.source + " " + upload.version,
                 .date = upload.date,
                 .repository = upload.source,
                 .distribution = upload.distribution,
                 .nmu = upload.nmu,
                 .sponsored_for = sponsored_for(upload),
                 .sponsored_by = sponsored_by(upload)};
  std::vector<std::string> facts;
  if (data.distribution) {
    facts.push_back(*data.distribution);
  }
  if (upload.nmu) {
    facts.emplace_back("NMU");
  }
  if (data.sponsored_for) {
    facts.push_back("sponsored for " + *data.sponsored_for);
  }
  if (data.sponsored_by) {
    facts.push_back("sponsored by " + *data.sponsored_by);
  }
  facts.push_back("uploaded " + fmt_date(upload.date));
  std::string headline = data.title;
  return make_entry(std::move(data), {std::move(headline), join_facts(std::move(facts))});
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
