#include <sources/debian_bts/entries.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/entries.hpp>

#include <optional>
#include <utility>

namespace plovrin::sources::debian_bts {

namespace {

std::string text_or(const std::optional<std::string>& value, const char* fallback) {
  return value && !value->empty() ? *value : std::string(fallback);
}

// The entry of a bug: `data` holds what the act knows, the record the rest;
// `last` are the facts after package, state and severity.
ActivityEntry record_entry(EntryData data,
                           const BugStatus& record,
                           const std::string& server,
                           const std::vector<std::string>& last) {
  const std::string num = record.bug_num ? std::to_string(*record.bug_num) : "?";
  const std::string title = text_or(record.subject, "(untitled)");
  const std::string url = server + "/" + num;
  data.title = title;
  data.url = record.bug_num ? url : std::string();
  // The package plays the part a project or repository has elsewhere.
  data.repository = record.package;
  data.number = record.bug_num;
  data.reference = bug_reference(record.bug_num);
  data.status = record.pending;
  // Debian's severity is what other trackers call importance.
  data.importance = record.severity;
  std::vector<std::string> facts{text_or(record.package, "(no package)"),
                                 text_or(record.pending, "unknown"),
                                 "severity " + text_or(record.severity, "unknown")};
  facts.insert(facts.end(), last.begin(), last.end());
  return make_entry(std::move(data),
                    {"[#" + num + "] " + title, join_facts(std::move(facts)), url});
}

} // namespace

ActivityEntry bug_entry(const BugStatus& record,
                        const std::string& server,
                        const std::string& event,
                        DateTime when) {
  return record_entry(
      {.kind = EntryKind::bug, .date = when}, record, server, {event + " " + fmt_date(when)});
}

ActivityEntry closed_entry(const BugStatus& record, const std::string& server, DateTime closed) {
  return record_entry({.kind = EntryKind::close, .date = closed, .closed = closed},
                      record,
                      server,
                      {"closed " + fmt_date(closed)});
}

ActivityEntry correspondence_entry(const BugStatus& record,
                                   const std::string& server,
                                   long long messages,
                                   DateTime latest) {
  return record_entry({.kind = EntryKind::comment, .date = latest, .comments = messages},
                      record,
                      server,
                      {std::to_string(messages) + " message(s)", "latest " + fmt_date(latest)});
}

} // namespace plovrin::sources::debian_bts
