#include <sources/launchpad/client.hpp>
#include <sources/launchpad/resource.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>

namespace plovrin::sources::launchpad {

Resource::Resource(nlohmann::json data, std::string location, WebService& service)
    : Resource(
          std::make_shared<const nlohmann::json>(std::move(data)), std::move(location), service) {}

Resource::Resource(std::shared_ptr<const nlohmann::json> data,
                   std::string location,
                   WebService& service)
    : data_(std::move(data)), location_(std::move(location)), service_(&service) {}

std::optional<std::string> Resource::link(std::string_view name) const {
  return text_field(*data_, std::string(name) + "_link");
}

std::optional<Value> Resource::attribute(std::string_view name) const {
  const nlohmann::json& data = *data_;
  if (!data.is_object()) {
    return std::nullopt;
  }
  if (const auto member = data.find(name); member != data.end()) {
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
