#pragma once

#include <sources/launchpad/oauth.hpp>

#include <chrono>
#include <iosfwd>
#include <string>

namespace plovrin::sources::launchpad {

struct FlowTiming {
  std::chrono::milliseconds poll{1'000};
  std::chrono::milliseconds give_up{15 * 60 * 1'000};
};

// First use: asks `web_root` for a request token, tells the person on
// `prompt` which address to open to approve it, then polls for the access
// token until it is granted (refusal and time-out are failures).
AccessToken authorize(const std::string& web_root,
                      const std::string& consumer_key,
                      std::ostream& prompt,
                      FlowTiming timing = {});

} // namespace plovrin::sources::launchpad
