#include <sources/github/source.hpp>

namespace plovrin::sources::github {

GitHubSource::GitHubSource(GitHubOptions) {
  throw Failure("NotAvailable", "this source is not available in this build yet");
}

ActivityReport GitHubSource::collect(const std::string&, DateTime, DateTime) {
  throw Failure("NotAvailable", "this source is not available in this build yet");
}

} // namespace plovrin::sources::github
