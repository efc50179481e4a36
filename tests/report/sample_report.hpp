#pragma once

#include <model/activity.hpp>
#include <model/window.hpp>

#include <string>

namespace plovrin::report {

// The window of the renderers' tests: 1 to 7 January 2024.
inline const Window SAMPLE_WINDOW{make_datetime(2024, 1, 1), make_datetime(2024, 1, 8)};

// A report of `source` for `user` over the sample window, with nothing in it.
inline ActivityReport empty_report(const std::string& source, const std::string& user) {
  ActivityReport report;
  report.source = source;
  report.username = user;
  report.since = SAMPLE_WINDOW.since;
  report.until = SAMPLE_WINDOW.until;
  return report;
}

// An entry with every fact, a web address among them.
inline ActivityEntry full_entry() {
  ActivityEntry entry{{"[merged] Fix it", EntryLine{"created 2024-01-02", "merged 2024-01-03"}}};
  EntryData& data = entry.data;
  data.kind = EntryKind::merge_request;
  data.title = "Fix it";
  data.url = "https://salsa.example/o/r/-/merge_requests/4";
  data.date = make_datetime(2024, 1, 3, 9, 5, 7);
  data.repository = "o/r";
  data.number = 4;
  data.state = "merged";
  data.roles = {"author", "reviewer"};
  data.branch = "main";
  data.sha = "0123456789abcdef";
  data.commits = 2;
  data.status = "Fix Released";
  data.importance = "High";
  data.reviewer = "bob";
  data.vote = "Approve";
  return entry;
}

} // namespace plovrin::report
