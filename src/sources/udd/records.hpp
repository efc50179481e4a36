#pragma once

#include <model/datetime.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace plovrin::sources::udd {

// One upload of a source package that the person made or signed.
struct Upload {
  std::string source;
  std::string version;
  std::optional<std::string> distribution = std::nullopt;
  DateTime date{};
  bool nmu = false;
  // Who prepared the upload (Changed-By) and who signed it, by name, and
  // whether that is the person.
  std::optional<std::string> changed_by = std::nullopt;
  bool changed_by_person = false;
  std::optional<std::string> signed_by = std::nullopt;
  bool signed_by_person = false;
};

// One bug that one of those uploads closed.
struct ClosedBug {
  std::int64_t bug = 0;
  std::string source;
  std::string version;
  DateTime date{}; // of the upload
};

} // namespace plovrin::sources::udd
