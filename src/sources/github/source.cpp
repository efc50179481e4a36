#include <sources/github/client.hpp>
#include <sources/github/source.hpp>
#include <sources/github/token.hpp>

namespace plovrin::sources::github {

GitHubSource::GitHubSource(GitHubOptions options)
    : _token(choose_token(options.token, api_root(options.api_url))),
      _client(client_options(api_root(options.api_url), _token)) {}

} // namespace plovrin::sources::github
