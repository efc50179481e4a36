#include <sources/launchpad/item_entries.hpp>

namespace plovrin::sources::launchpad {

std::string item_label(const std::string& query, const std::string& what, const Resource& item) {
  return query + ": " + what + " " + item.location();
}

} // namespace plovrin::sources::launchpad
