#include <net/url.hpp>
#include <sources/github/source.hpp>
#include <sources/github/token.hpp>

namespace plovrin::sources::github {

GitHubSource::GitHubSource(const GitHubOptions& options)
    : root_(net::without_trailing_slashes(options.api_url)), token_(choose_token(options)),
      configured_token_(options.configured_token), now_(options.now), client_(root_, token_) {}

} // namespace plovrin::sources::github
