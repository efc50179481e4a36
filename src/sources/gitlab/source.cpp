#include <net/url.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/gitlab/token.hpp>

namespace plovrin::sources::gitlab {

GitLabSource::GitLabSource(GitLabOptions options)
    : base_url_(net::without_trailing_slashes(options.url)),
      token_(options.token && !options.token->empty()
                 ? options.token
                 : discover_token(base_url_, options.token_env, options.environment)),
      token_note_(token_env_note(options.token_env, options.environment)),
      client_(base_url_, token_) {}

} // namespace plovrin::sources::gitlab
