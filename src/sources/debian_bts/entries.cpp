#include <sources/debian_bts/entries.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/entries.hpp>

#include <optional>

namespace plovrin::sources::debian_bts {

namespace {

std::string text_or(const std::optional<std::string>& value, const char* fallback) {
  return value && !value->empty() ? *value : std::string(fallback);
}

} // namespace

ActivityEntry bug_entry(const BugStatus& record,
                        const std::string& server,
                        const std::string& event,
                        DateTime when) {
  const std::string num = record.bug_num ? std::to_string(*record.bug_num) : "?";
  const std::string title = text_or(record.subject, "(untitled)");
  const std::string url = server + "/" + num;
  return make_entry(
      {
          .kind = EntryKind::bug,
          .title = title,
          .url = record.bug_num ? url : std::string(),
          .date = when,
          // The package plays the part a project or repository has elsewhere.
          .repository = record.package,
          .number = record.bug_num,
          .status = record.pending,
          // Debian's severity is what other trackers call importance.
          .importance = record.severity,
      },
      {"[#" + num + "] " + title,
       join_facts({text_or(record.package, "(no package)"),
                   text_or(record.pending, "unknown"),
                   "severity " + text_or(record.severity, "unknown"),
                   event + " " + fmt_date(when)}),
       url});
}

} // namespace plovrin::sources::debian_bts
