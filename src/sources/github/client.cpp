#include <model/failure.hpp>
#include <sources/github/client.hpp>

#include <algorithm>

namespace plovrin::sources::github {

namespace {

// Tokens are printable ASCII; anything else would break the header or be
// mangled on the way, so it is refused before any request is made.
bool fits_header(const std::string& token) {
  return std::all_of(token.begin(), token.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F;
  });
}

} // namespace

net::HttpOptions client_options(const std::string& root, const std::optional<std::string>& token) {
  net::HttpOptions options;
  options.base_url = root;
  options.default_headers = {
      {"Accept", "application/vnd.github+json"},
      {"X-GitHub-Api-Version", "2022-11-28"},
      {"User-Agent", "plovrin"},
  };
  if (token && !token->empty()) {
    if (!fits_header(*token)) {
      throw Failure("InvalidToken",
                    "the GitHub token cannot be sent: it holds a line break, a control "
                    "character or a character outside ASCII");
    }
    options.default_headers.emplace_back("Authorization", "Bearer " + *token);
  }
  return options;
}

} // namespace plovrin::sources::github
