#include <sources/gitlab/source.hpp>

#include <chrono>

namespace plovrin::sources::gitlab {

// Whole seconds only: a fraction is dropped, never rounded up.
std::string GitLabSource::_iso_utc(DateTime dt) {
  return iso_text(std::chrono::floor<std::chrono::seconds>(dt)) + "Z";
}

} // namespace plovrin::sources::gitlab
