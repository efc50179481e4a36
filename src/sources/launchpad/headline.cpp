#include <sources/launchpad/headline.hpp>
#include <sources/toolkit/text.hpp>

namespace plovrin::sources::launchpad {

std::string _fmt_mp(const MergeProposal& proposal) {
  constexpr const char* missing = "(no commit message)";
  const std::string message = trim(proposal.commit_message.value_or(missing));
  // A message of white space alone says no more than a missing one.
  const std::string line = message.empty() ? missing : first_line(message);
  return "[" + proposal.queue_status + "] " + line;
}

} // namespace plovrin::sources::launchpad
