#pragma once

#include <db/connection.hpp>
#include <model/window.hpp>
#include <sources/udd/records.hpp>

#include <string>
#include <vector>

namespace plovrin::sources::udd {

// The table of one archive's upload history in UDD.
struct Archive {
  const char* history;
  // Whether the history has an index on (distribution, date), which the
  // query walks one distribution at a time.
  bool distribution_date_index;
};

inline constexpr Archive DEBIAN{"upload_history", true};
inline constexpr Archive UBUNTU{"ubuntu_upload_history", false};

// The statements below, for `archive`: their text depends on the archive
// alone, the person and window are parameters ($1 the addresses as a text
// array, $2 and $3 the window's ends).
std::string uploads_statement(const Archive& archive);
std::string closed_bugs_statement();

// The uploads in the window that any of `addresses` (in any case) prepared
// or signed, newest first.
std::vector<Upload> find_uploads(db::Connection& connection,
                                 const Archive& archive,
                                 const std::vector<std::string>& addresses,
                                 const Window& window);

// The Debian bugs that the person's Debian uploads in the window closed,
// newest upload first, then by bug number.
std::vector<ClosedBug> find_closed_bugs(db::Connection& connection,
                                        const std::vector<std::string>& addresses,
                                        const Window& window);

} // namespace plovrin::sources::udd
