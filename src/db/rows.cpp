#include <db/errors.hpp>
#include <db/rows.hpp>
#include <util/text.hpp>

#include <algorithm>
#include <utility>

namespace plovrin::db {

Rows::Rows(std::vector<std::string> columns, std::vector<std::vector<Value>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

std::size_t Rows::column(std::string_view name) const {
  const auto found = std::find(columns_.begin(), columns_.end(), name);
  if (found == columns_.end()) {
    throw ResultShapeError("no column " + util::quoted(name) + " in the result");
  }
  return static_cast<std::size_t>(found - columns_.begin());
}

} // namespace plovrin::db
