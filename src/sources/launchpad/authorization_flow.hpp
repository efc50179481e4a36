#pragma once

#include <sources/launchpad/oauth.hpp>
#include <system/environment.hpp>
#include <system/terminal.hpp>

#include <chrono>
#include <functional>
#include <iostream>
#include <string>

namespace plovrin::sources::launchpad {

struct FlowTiming {
  std::chrono::milliseconds poll{1'000};
  std::chrono::milliseconds give_up{15 * 60 * 1'000};
  // How long xdg-open may take to hand the address to the browser.
  std::chrono::milliseconds browser{3'000};
};

// How the sign-in reaches the person who authorises it: the stream it talks
// on, whether they sit at a terminal at all, the environment that tells
// whether a browser can show the address, and the pace of the wait.
struct Interaction {
  std::reference_wrapper<std::ostream> prompt = std::cerr;
  system::TerminalCheck is_terminal = system::standard_streams_are_terminals;
  system::Environment environment = system::env_var;
  FlowTiming timing;
};

// First use: asks `web_root` for a request token, tells the person on the
// prompt which address to open to approve it (and opens it in their browser
// when there is a graphical session), then polls for the access token until
// it is granted (refusal and time-out are failures). Without a terminal no
// one could approve it, so it refuses to start (SignInFailure) before any
// request.
AccessToken authorize(const std::string& web_root,
                      const std::string& consumer_key,
                      const Interaction& interaction);

} // namespace plovrin::sources::launchpad
