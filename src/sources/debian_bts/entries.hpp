#pragma once

#include <model/activity_entry.hpp>
#include <model/datetime.hpp>
#include <sources/debian_bts/bug_status.hpp>

#include <string>

namespace plovrin::sources::debian_bts {

// "[#number] subject", then package, pending state, severity and "{event}
// {date of when}", then the bug's link under `server`. The two entries of one
// bug differ only in that last fact, whose date put them in the window and
// is their date.
ActivityEntry bug_entry(const BugStatus& record,
                        const std::string& server,
                        const std::string& event,
                        DateTime when);

// The same layout for the acts on a bug: "closed {date}" last, or "{n}
// message(s)" and "latest {date}"; each entry is dated by its act.
ActivityEntry closed_entry(const BugStatus& record, const std::string& server, DateTime closed);
ActivityEntry correspondence_entry(const BugStatus& record,
                                   const std::string& server,
                                   long long messages,
                                   DateTime latest);

} // namespace plovrin::sources::debian_bts
