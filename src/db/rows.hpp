#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::db {

// A value as the server sent it in text form; nothing for SQL NULL.
using Value = std::optional<std::string>;

// The rows of one statement's result, each value in text form, read by
// column name so that a result of another shape fails plainly.
class Rows {
public:
  Rows(std::vector<std::string> columns, std::vector<std::vector<Value>> rows);

  std::size_t size() const { return rows_.size(); }
  // The index of the column `name`; a ResultShapeError when there is none.
  std::size_t column(std::string_view name) const;
  const Value& at(std::size_t row, std::size_t column) const { return rows_[row][column]; }

private:
  std::vector<std::string> columns_;
  std::vector<std::vector<Value>> rows_;
};

} // namespace plovrin::db
