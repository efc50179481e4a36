#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plovrin::net {

// Response headers in arrival order, looked up by name without regard to case.
class Headers {
public:
  void add(std::string name, std::string value);

  // The value of the first header of that name, or nothing.
  std::optional<std::string> get(std::string_view name) const;

  const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }

private:
  std::vector<std::pair<std::string, std::string>> items_;
};

// Request header lines and query parameters keep the order they are given in.
using HeaderList = std::vector<std::pair<std::string, std::string>>;
using Query = std::vector<std::pair<std::string, std::string>>;

} // namespace plovrin::net
