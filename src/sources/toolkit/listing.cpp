#include <sources/toolkit/listing.hpp>

#include <string>

namespace plovrin::sources {

std::vector<nlohmann::json>
objects_only(Guard& guard, std::string_view label, std::vector<nlohmann::json> listing) {
  std::vector<nlohmann::json> objects;
  objects.reserve(listing.size());
  std::size_t skipped = 0;
  for (nlohmann::json& element : listing) {
    if (element.is_object()) {
      objects.push_back(std::move(element));
    } else {
      ++skipped;
    }
  }
  if (skipped == 1) {
    guard.add_warning(std::string(label) + ": skipped an element that is not an object");
  } else if (skipped > 1) {
    guard.add_warning(std::string(label) + ": skipped " + std::to_string(skipped) +
                      " elements that are not objects");
  }
  return objects;
}

} // namespace plovrin::sources
