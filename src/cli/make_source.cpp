#include <cli/make_source.hpp>

namespace plovrin::cli {

std::unique_ptr<sources::ActivitySource> make_source(const Options& options) {
  if (options.source == "launchpad") {
    return std::make_unique<sources::launchpad::LaunchpadSource>(options.launchpad);
  }
  if (options.source == "github") {
    return std::make_unique<sources::github::GitHubSource>(options.github);
  }
  if (options.source == "gitlab") {
    return std::make_unique<sources::gitlab::GitLabSource>(options.gitlab);
  }
  return std::make_unique<sources::debian_bts::DebianBtsSource>(options.bts);
}

} // namespace plovrin::cli
