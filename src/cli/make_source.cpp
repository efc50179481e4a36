#include <cli/make_source.hpp>

namespace plovrin::cli {

namespace {

// One overload per kind of options, so a source added to SourceOptions
// without a case here does not compile.
struct Construct {
  std::unique_ptr<sources::ActivitySource>
  operator()(const sources::launchpad::LaunchpadOptions& options) const {
    return std::make_unique<sources::launchpad::LaunchpadSource>(options);
  }
  std::unique_ptr<sources::ActivitySource>
  operator()(const sources::github::GitHubOptions& options) const {
    return std::make_unique<sources::github::GitHubSource>(options);
  }
  std::unique_ptr<sources::ActivitySource>
  operator()(const sources::gitlab::GitLabOptions& options) const {
    return std::make_unique<sources::gitlab::GitLabSource>(options);
  }
  std::unique_ptr<sources::ActivitySource>
  operator()(const sources::debian_bts::DebianBtsOptions& options) const {
    return std::make_unique<sources::debian_bts::DebianBtsSource>(options);
  }
};

} // namespace

std::unique_ptr<sources::ActivitySource> make_source(const Account& account) {
  return std::visit(Construct{}, account.options);
}

} // namespace plovrin::cli
