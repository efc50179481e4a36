#include <net/url.hpp>
#include <sources/gitlab/address.hpp>
#include <util/text.hpp>

namespace plovrin::sources::gitlab {

std::string without_password(std::string_view url) {
  const auto authority = net::authority_of(url);
  if (!authority) {
    return std::string(url);
  }
  const auto at = authority->rfind('@');
  const auto colon = authority->substr(0, at).find(':');
  if (at == std::string_view::npos || colon == std::string_view::npos) {
    return std::string(url);
  }
  const auto start = static_cast<std::size_t>(authority->data() - url.data());
  return std::string(url.substr(0, start + colon)) + std::string(url.substr(start + at));
}

std::string host_of(std::string_view url) {
  const std::string full =
      url.find("//") == std::string_view::npos ? "https://" + std::string(url) : std::string(url);
  const auto authority = net::authority_of(full);
  if (!authority) {
    return "";
  }
  std::string_view host = net::without_user_info(*authority);
  if (!host.empty() && host.front() == '[') {
    host.remove_prefix(1);
    host = host.substr(0, host.find(']'));
  } else {
    host = host.substr(0, host.find(':'));
  }
  return util::lower_case(host);
}

} // namespace plovrin::sources::gitlab
