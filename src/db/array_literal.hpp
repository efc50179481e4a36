#pragma once

#include <string>
#include <vector>

namespace plovrin::db {

// The text form of a PostgreSQL array of texts, `{"a","b"}`, for a statement
// parameter: every element quoted, with its quotes and backslashes escaped,
// so that no element reads as a separator, NULL or a nested array.
std::string array_literal(const std::vector<std::string>& texts);

} // namespace plovrin::db
