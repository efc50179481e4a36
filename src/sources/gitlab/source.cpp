#include <net/url.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/gitlab/token.hpp>

#include <utility>

namespace plovrin::sources::gitlab {

namespace {

// The --token value when given and not empty; else what the config file's
// token-env or token-command gave, when it names one, and no other; else
// what discovery finds.
std::optional<FoundToken> choose_token(const GitLabOptions& options, const std::string& base_url) {
  if (options.token && !options.token->empty()) {
    return FoundToken{*options.token, "the --token option"};
  }
  if (options.configured_token) {
    return found_token(*options.configured_token);
  }
  return discover_token(base_url, options.token_env, options.environment);
}

} // namespace

GitLabSource::GitLabSource(GitLabOptions options)
    : base_url_(net::without_trailing_slashes(options.url)),
      token_(choose_token(options, base_url_)),
      configured_token_(std::move(options.configured_token)),
      token_note_(token_env_note(options.token_env, options.environment)),
      client_(base_url_, token_) {}

} // namespace plovrin::sources::gitlab
