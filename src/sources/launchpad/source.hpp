#pragma once

#include <sources/launchpad/authorization_flow.hpp>
#include <sources/launchpad/resource.hpp>
#include <sources/launchpad/service_root.hpp>
#include <sources/source.hpp>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::sources::launchpad {

class WebService;

struct LaunchpadOptions {
  std::string service = "production";
  bool anonymous = false;
  std::string application_name = "plovrin";
  std::optional<std::string> credentials_file;
  std::optional<std::string> service_root; // overrides `service`
  // Where the first-use sign-in tells the person what to do; standard output
  // carries the report alone.
  std::reference_wrapper<std::ostream> prompt = std::cerr;
  FlowTiming sign_in_timing;
  // Whether a person is there to sign in: without one the sign-in fails
  // with what to do instead of waiting for nobody.
  system::TerminalCheck is_terminal = system::standard_streams_are_terminals;
  // Tells whether a graphical session can show the sign-in address.
  system::Environment environment = system::env_var;
};

// Merge proposals, reviews, git repositories and bugs of one Launchpad
// person. Signs in to the web service while it is constructed.
class LaunchpadSource : public ActivitySource {
public:
  explicit LaunchpadSource(LaunchpadOptions options = {});
  ~LaunchpadSource() override;
  LaunchpadSource(const LaunchpadSource&) = delete;
  LaunchpadSource& operator=(const LaunchpadSource&) = delete;
  LaunchpadSource(LaunchpadSource&&) noexcept;
  LaunchpadSource& operator=(LaunchpadSource&&) noexcept;

  Findings collect(const std::vector<std::string>& users,
                   const Window& window,
                   const SectionChoice& choice) override;

  // The person `username`; LookupFailure when Launchpad has no such person.
  Resource get_person(const std::string& username);

private:
  // The person, signing in again when the service refuses stored credentials.
  std::optional<Resource> find_person(const std::string& username);

  ServiceRoot root_;
  std::string application_name_;
  Interaction interaction_;
  std::unique_ptr<WebService> web_service_;
  // The file the token was read from, until the service has accepted it.
  std::optional<std::filesystem::path> unconfirmed_credentials_;
};

} // namespace plovrin::sources::launchpad
