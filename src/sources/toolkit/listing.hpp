#pragma once

#include <sources/toolkit/guard.hpp>

#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

namespace plovrin::sources {

// The elements of a listing that are JSON objects. The others cannot be read
// as items; they are left out with one warning for the query, so the rest of
// its answer still counts.
std::vector<nlohmann::json>
objects_only(Guard& guard, std::string_view label, std::vector<nlohmann::json> listing);

} // namespace plovrin::sources
