#include <sources/launchpad/readers.hpp>
#include <sources/toolkit/fields.hpp>

namespace plovrin::sources::launchpad {

std::optional<std::string> text_attribute(const Resource& object, std::string_view name) {
  const auto value = object.attribute(name);
  if (!value) {
    return std::nullopt;
  }
  std::string text;
  if (const auto* data = std::get_if<nlohmann::json>(&value->content)) {
    text = display(*data);
  } else if (const auto* when = std::get_if<DateTime>(&value->content)) {
    text = iso_text(*when);
  } else {
    text = std::get<Resource>(value->content).location();
  }
  if (text.empty()) {
    return std::nullopt;
  }
  return text;
}

std::optional<long long> number_attribute(const Resource& object, std::string_view name) {
  const auto value = object.attribute(name);
  if (!value) {
    return std::nullopt;
  }
  const auto* data = std::get_if<nlohmann::json>(&value->content);
  return data ? whole_number(*data) : std::nullopt;
}

OptionalDateTime date_attribute(const Resource& object, std::string_view name) {
  const auto value = object.attribute(name);
  if (!value) {
    return std::nullopt;
  }
  const auto* when = std::get_if<DateTime>(&value->content);
  return when ? OptionalDateTime(*when) : std::nullopt;
}

std::optional<Resource> bug_of(const Resource& task) {
  auto value = task.attribute("bug");
  if (!value || !std::holds_alternative<Resource>(value->content)) {
    return std::nullopt;
  }
  return std::get<Resource>(std::move(value->content));
}

std::vector<std::string> links_of(const std::vector<Resource>& items, std::string_view name) {
  std::vector<std::string> links;
  for (const Resource& item : items) {
    if (auto link = item.link(name)) {
      links.push_back(std::move(*link));
    }
  }
  return links;
}

} // namespace plovrin::sources::launchpad
