#pragma once

#include <sources/source.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace plovrin::sources::debian_bts {

struct DebianBtsOptions {
  std::string server = "https://bugs.debian.org";
  std::string soap_url = "https://bugs.debian.org/cgi-bin/soap.cgi";
};

// Bugs that an e-mail address filed, owns (when they changed), closed or wrote
// to, in the window, from any debbugs instance's SOAP interface.
class DebianBtsSource : public ActivitySource {
public:
  // The most bug numbers whose status one collection fetches.
  static constexpr std::size_t MAX_BUGS = 500;

  explicit DebianBtsSource(DebianBtsOptions options = {});

  Findings collect(const std::vector<std::string>& users,
                   const Window& window,
                   const SectionChoice& choice) override;

private:
  std::string server_; // bug links: "{server_}/{number}"
  std::string soap_url_;
};

} // namespace plovrin::sources::debian_bts
