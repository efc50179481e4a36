#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace plovrin::sources::github {

// The GraphQL query of the person's commits by repository in a time range,
// organisations included; its values come as variables only.
extern const char* const CONTRIBUTIONS_QUERY;

// The variables of CONTRIBUTIONS_QUERY for `login` from `from_iso` to
// `to_iso` (ISO 8601 times).
nlohmann::json contributions_variables(const std::string& login,
                                       const std::string& from_iso,
                                       const std::string& to_iso);

// The repositories of the query's `data`, in the order given, each as
// contributions_entry reads it. A `data` of another shape raises
// UnexpectedResponse.
std::vector<nlohmann::json> contributed_repositories(const nlohmann::json& data);

} // namespace plovrin::sources::github
