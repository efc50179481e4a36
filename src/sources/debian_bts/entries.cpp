#include <sources/debian_bts/entries.hpp>
#include <sources/toolkit/entries.hpp>

#include <optional>
#include <utility>

namespace plovrin::sources::debian_bts {

namespace {

std::string text_or(const std::optional<std::string>& value, const char* fallback) {
  return value && !value->empty() ? *value : std::string(fallback);
}

} // namespace

ActivityEntry bug_entry(const BugStatus& record, const std::string& server, std::string last_fact) {
  const std::string num = record.bug_num ? std::to_string(*record.bug_num) : "?";
  return make_entry({"[#" + num + "] " + text_or(record.subject, "(untitled)"),
                     join_facts({text_or(record.package, "(no package)"),
                                 text_or(record.pending, "unknown"),
                                 "severity " + text_or(record.severity, "unknown"),
                                 std::move(last_fact)}),
                     server + "/" + num});
}

} // namespace plovrin::sources::debian_bts
