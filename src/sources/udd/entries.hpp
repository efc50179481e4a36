#pragma once

#include <model/activity_entry.hpp>
#include <sources/udd/records.hpp>

namespace plovrin::sources::udd {

// "hello 2.10-3", then the distribution, "NMU" for a non-maintainer upload,
// "sponsored for NAME" (the person signed what NAME prepared) or "sponsored
// by NAME" (the other way round), and "uploaded {date}".
ActivityEntry upload_entry(const Upload& upload);

// "[#1066010] hello", then "closed by {version}" and "uploaded {date}", then
// the bug's page on bugs.debian.org.
ActivityEntry closed_bug_entry(const ClosedBug& closed);

} // namespace plovrin::sources::udd
