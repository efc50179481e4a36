#pragma once

#include <model/datetime.hpp>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace plovrin::sources {

using nlohmann::json;

// Null, false, zero, an empty text, array or object.
bool is_empty_value(const json& value);

// The readers below return the value where it already lives: in `object`, in
// `fallback` (so a temporary fallback only lasts the full expression), or in a
// constant empty object.

// The member `key` of `object`, or `fallback` when the object has no such
// member. Anything but an object has no members.
const json& default_if_missing(const json& object, std::string_view key, const json& fallback);

// The member `key` of `object`, or `fallback` when it is missing or empty.
const json& default_if_empty(const json& object, std::string_view key, const json& fallback);

// The member `key` when it is an object; otherwise an empty object.
const json& object_member(const json& object, std::string_view key);

// Only the members `keys` of `object`, moved out of it; anything but an object
// is returned as it is. Keeps what a long-lived value is read for and no more.
json picked_members(json object, std::initializer_list<std::string_view> keys);

// How the member `key` of `object` is shown, `fallback` when it is missing.
std::string text_or(const json& object, std::string_view key, const json& fallback);

// The member `key` when it is a text; nothing when it is missing or anything
// else, whose shown form would make up a name or an address.
std::optional<std::string> text_field(const json& object, std::string_view key);

// The date-time the member `key` holds; nothing when it is missing or holds
// no timestamp.
OptionalDateTime date_field(const json& object, std::string_view key);

// The member `key` as a whole number (see whole_number); nothing when missing.
std::optional<long long> number_field(const json& object, std::string_view key);

// How a JSON value is shown in an entry: texts as they are, numbers in
// decimal, true/false, null as the empty text, arrays and objects as JSON.
std::string display(const json& value);

// A value as a whole number: numbers are cut toward zero, texts must hold a
// decimal whole number. Anything else, or a number out of range, gives nothing.
std::optional<long long> whole_number(const json& value);

} // namespace plovrin::sources
