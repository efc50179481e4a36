#include <net/url.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/gitlab/token.hpp>

namespace plovrin::sources::gitlab {

GitLabSource::GitLabSource(GitLabOptions options)
    : _base_url(net::without_trailing_slashes(options.url)),
      _token(options.token && !options.token->empty()
                 ? options.token
                 : discover_token(_base_url, options.token_env, options.environment)),
      _token_note(token_env_note(options.token_env, options.environment)),
      _client(_base_url, _token) {}

} // namespace plovrin::sources::gitlab
