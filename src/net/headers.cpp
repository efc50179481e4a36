#include <net/headers.hpp>
#include <util/text.hpp>

namespace plovrin::net {

void Headers::add(std::string name, std::string value) {
  items_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> Headers::get(std::string_view name) const {
  for (const auto& [key, value] : items_) {
    if (util::equals_ignoring_case(key, name)) {
      return value;
    }
  }
  return std::nullopt;
}

} // namespace plovrin::net
