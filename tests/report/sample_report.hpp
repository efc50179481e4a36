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

} // namespace plovrin::report
