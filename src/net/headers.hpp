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

// Whether `text` is an HTTP token, as header names and request methods must be.
bool is_token(std::string_view text);

// Raises InvalidRequest for a header whose name is no token or whose value
// holds CR, LF or NUL: such a value would end the line and smuggle in more.
void check_headers(const HeaderList& headers);

} // namespace plovrin::net
