#pragma once

#include <model/datetime.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace plovrin::sources::debian_bts {

using BugNumber = std::int64_t;

// The fields of one get_status record that the source reads. A field that the
// record lacks, holds as nil, or holds as a nested structure is absent; so is a
// number or date whose text is not one.
struct BugStatus {
  std::optional<BugNumber> bug_num;
  std::optional<std::string> subject;
  std::optional<std::string> package;
  std::optional<std::string> severity;
  std::optional<std::string> pending;
  std::optional<std::string> done; // who closed the bug; empty while it is open
  OptionalDateTime date;           // when the bug was filed
  OptionalDateTime log_modified;   // the last change to the bug's log
};

// One message of a bug's log: its mail header block and its body, as texts.
struct LogMessage {
  std::string header;
  std::string body;
};

} // namespace plovrin::sources::debian_bts
