#include <util/text.hpp>
#include <util/web_address.hpp>

namespace plovrin::util {

bool has_web_scheme(std::string_view url) {
  const auto starts = [&](std::string_view scheme) {
    return equals_ignoring_case(url.substr(0, scheme.size()), scheme);
  };
  return starts("http://") || starts("https://");
}

} // namespace plovrin::util
