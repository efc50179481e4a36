#include <sources/gitlab/source.hpp>

namespace plovrin::sources::gitlab {

GitLabSource::GitLabSource(GitLabOptions) {
  throw Failure("NotAvailable", "this source is not available in this build yet");
}

ActivityReport GitLabSource::collect(const std::string&, DateTime, DateTime) {
  throw Failure("NotAvailable", "this source is not available in this build yet");
}

} // namespace plovrin::sources::gitlab
