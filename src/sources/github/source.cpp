#include <net/url.hpp>
#include <sources/github/client.hpp>
#include <sources/github/source.hpp>
#include <sources/github/token.hpp>

namespace plovrin::sources::github {

GitHubSource::GitHubSource(const GitHubOptions& options)
    : _root(net::without_trailing_slashes(options.api_url)), _token(choose_token(options)),
      _client(client_options(_root, _token)) {}

} // namespace plovrin::sources::github
