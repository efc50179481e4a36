#include <sources/launchpad/client.hpp>
#include <sources/launchpad/entry.hpp>
#include <sources/toolkit/dates.hpp>

namespace plovrin::sources::launchpad {

Entry::Entry(nlohmann::json data, std::string location, WebService& service)
    : data_(std::move(data)), location_(std::move(location)), service_(&service) {}

std::optional<std::string> Entry::link(std::string_view name) const {
  if (!data_.is_object()) {
    return std::nullopt;
  }
  const auto link = data_.find(std::string(name) + "_link");
  if (link == data_.end() || !link->is_string()) {
    return std::nullopt;
  }
  return link->get<std::string>();
}

std::optional<Value> Entry::attribute(std::string_view name) const {
  if (!data_.is_object()) {
    return std::nullopt;
  }
  if (const auto member = data_.find(name); member != data_.end()) {
    if (member->is_null()) {
      return std::nullopt;
    }
    if (name.starts_with("date_")) {
      if (const auto when = parse_json_timestamp(*member)) {
        return Value{*when};
      }
    }
    return Value{*member};
  }
  const auto linked = link(name);
  if (!linked) {
    return std::nullopt;
  }
  return Value{service_->fetch(*linked)};
}

} // namespace plovrin::sources::launchpad
