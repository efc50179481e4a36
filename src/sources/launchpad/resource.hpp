#pragma once

#include <model/datetime.hpp>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace plovrin::sources::launchpad {

class WebService;
struct Value;

// One object of the web service (a person, a merge proposal, a bug task...).
class Resource {
public:
  // `location` is the address the object was read from (its self_link for
  // entries of a collection); `service` reads the objects its links lead to.
  Resource(nlohmann::json data, std::string location, WebService& service);
  // An object read once and shared by every resource that links to it.
  Resource(std::shared_ptr<const nlohmann::json> data, std::string location, WebService& service);

  // The attribute `name`: the member of that name, or the object behind the
  // member `{name}_link`. Nothing when neither exists or the value is null.
  // A failure to fetch the linked object passes through.
  std::optional<Value> attribute(std::string_view name) const;

  // The text of the member `{name}_link` as the service sent it, so a link
  // that cannot be followed can still be named; nothing when it is no text.
  std::optional<std::string> link(std::string_view name) const;

  const std::string& location() const { return location_; }

private:
  std::shared_ptr<const nlohmann::json> data_;
  std::string location_;
  WebService* service_;
};

// An attribute value: the JSON the service sent, a date-time for `date_*`
// attributes that hold a timestamp, or a linked object.
struct Value {
  std::variant<nlohmann::json, DateTime, Resource> content;
};

} // namespace plovrin::sources::launchpad
