#include <sources/launchpad/bug_comments.hpp>
#include <sources/launchpad/readers.hpp>
#include <sources/toolkit/dates.hpp>

namespace plovrin::sources::launchpad {

BugComments comments_of(const std::vector<Resource>& messages,
                        const std::string& person,
                        DateTime since,
                        DateTime until) {
  BugComments comments;
  for (std::size_t i = 1; i < messages.size(); ++i) {
    // The owner's link names the person without reading them.
    const OptionalDateTime written = date_attribute(messages[i], "date_created");
    if (messages[i].link("owner") != person || !in_window(written, since, until)) {
      continue;
    }
    comments.add(*written);
  }
  return comments;
}

} // namespace plovrin::sources::launchpad
