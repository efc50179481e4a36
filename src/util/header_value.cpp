#include <util/header_value.hpp>

#include <algorithm>

namespace plovrin::util {

bool fits_header_value(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F;
  });
}

} // namespace plovrin::util
