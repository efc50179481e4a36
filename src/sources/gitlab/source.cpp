#include <net/url.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/gitlab/token.hpp>

#include <utility>

namespace plovrin::sources::gitlab {

namespace {

net::HttpOptions client_options(const std::string& base_url,
                                const std::optional<std::string>& token) {
  net::HttpOptions options;
  options.base_url = base_url + "/api/v4";
  options.default_headers = {{"Accept", "application/json"}};
  if (token) {
    require_header_safe(*token);
    options.default_headers.emplace_back("PRIVATE-TOKEN", *token);
  }
  return options;
}

} // namespace

GitLabSource::GitLabSource(GitLabOptions options)
    : _base_url(net::without_trailing_slashes(options.url)),
      _token(options.token && !options.token->empty()
                 ? options.token
                 : _discover_token(_base_url, options.token_env)),
      _client(client_options(_base_url, _token)) {}

} // namespace plovrin::sources::gitlab
