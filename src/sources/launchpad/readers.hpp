#pragma once

#include <model/datetime.hpp>
#include <sources/launchpad/entry.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace plovrin::sources::launchpad {

// The attribute `name` of `object`, or nothing when it has none. Failures
// while it is read (a linked object that cannot be fetched) pass through.
std::optional<Value> _attr(const Entry& object, std::string_view name);

// The attribute as text; nothing when it is missing or the empty text.
std::optional<std::string> _attr_str(const Entry& object, std::string_view name);

// The attribute as a whole number: numbers are cut toward zero, texts must
// hold a decimal whole number. Anything else gives nothing.
std::optional<long long> _attr_int(const Entry& object, std::string_view name);

// The date-time held by an attribute value; nothing for any other value.
OptionalDateTime _to_naive_utc(const std::optional<Value>& value);

} // namespace plovrin::sources::launchpad
