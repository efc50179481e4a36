#pragma once

#include <model/datetime.hpp>
#include <sources/launchpad/resource.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources::launchpad {

// The attribute as text; nothing when it is missing or the empty text.
std::optional<std::string> text_attribute(const Resource& object, std::string_view name);

// The attribute as a whole number: numbers are cut toward zero, texts must
// hold a decimal whole number. Anything else gives nothing.
std::optional<long long> number_attribute(const Resource& object, std::string_view name);

// The date-time the attribute holds; nothing for any other value.
OptionalDateTime date_attribute(const Resource& object, std::string_view name);

// The bug a bug task leads to, read through its link; nothing when it has
// none.
std::optional<Resource> bug_of(const Resource& task);

// The `{name}_link` of each item that has one, in item order.
std::vector<std::string> links_of(const std::vector<Resource>& items, std::string_view name);

} // namespace plovrin::sources::launchpad
