#pragma once

#include <sources/launchpad/entry.hpp>
#include <sources/source.hpp>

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
};

// Merge proposals, reviews, git repositories and bugs of one Launchpad
// person. Signs in to the web service while it is constructed.
class LaunchpadSource : public ActivitySource {
public:
  explicit LaunchpadSource(LaunchpadOptions options = {});
  ~LaunchpadSource() override;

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
  std::unique_ptr<WebService> _lp;
};

} // namespace plovrin::sources::launchpad
