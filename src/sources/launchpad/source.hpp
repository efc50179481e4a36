#pragma once

#include <sources/launchpad/authorization_flow.hpp>
#include <sources/launchpad/entry.hpp>
#include <sources/source.hpp>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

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

  std::string name() const override { return "launchpad"; }
  ActivityReport collect(const std::string& username, DateTime since, DateTime until) override;

  // The person `username`; LookupFailure when Launchpad has no such person.
  Entry get_person(const std::string& username);

private:
  std::unique_ptr<WebService> _connect() const;

  std::string _service;
  bool _anonymous;
  std::string _application_name;
  std::optional<std::string> _credentials_file;
  std::optional<std::string> _service_root;
  std::reference_wrapper<std::ostream> _prompt;
  FlowTiming _sign_in_timing;
  std::unique_ptr<WebService> _lp;
};

} // namespace plovrin::sources::launchpad
