#pragma once

#include <sources/source.hpp>

#include <optional>
#include <string>

namespace plovrin::sources::launchpad {

struct LaunchpadOptions {
  std::string service = "production";
  bool anonymous = false;
  std::string application_name = "plovrin";
  std::optional<std::string> credentials_file;
  std::optional<std::string> service_root; // overrides `service`
};

class LaunchpadSource : public ActivitySource {
public:
  explicit LaunchpadSource(LaunchpadOptions options = {});

  std::string name() const override { return "launchpad"; }
  ActivityReport collect(const std::string& username, DateTime since, DateTime until) override;
};

} // namespace plovrin::sources::launchpad
