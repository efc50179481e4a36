#pragma once

#include <sources/gitlab/acts.hpp>
#include <sources/gitlab/client.hpp>
#include <sources/toolkit/guard.hpp>

#include <map>
#include <optional>
#include <string>

namespace plovrin::sources::gitlab {

// The titles of issues and merge requests that events name without one, each
// read once per run (GET /projects/:id/issues/:iid or merge_requests/:iid),
// however many acts it has.
class TitleCache {
public:
  explicit TitleCache(Client& client) : client_(client) {}

  // The target's title: the event's own when it carries one, else the one
  // read. A read that fails is one warning in `guard`, the first time, and
  // leaves the title empty, as does a commit, which is not read.
  std::string title(const ActTarget& target, Guard& guard);

  // Reads the titles of these targets together, so that `title` finds them;
  // a failed read is still warned of by `title`, in its turn.
  void read_together(const std::vector<ActTarget>& targets);

private:
  Client& client_;
  // Keyed by the request path; nothing for a failed read.
  std::map<std::string, std::optional<std::string>> titles_;
  // Answers read together and not yet taken by `title`, by request path.
  std::map<std::string, net::Outcome> answers_;
};

} // namespace plovrin::sources::gitlab
