#pragma once

#include <sources/source.hpp>

#include <string>

namespace plovrin::sources::debian_bts {

struct DebianBtsOptions {
  std::string server = "https://bugs.debian.org";
  std::string soap_url = "https://bugs.debian.org/cgi-bin/soap.cgi";
};

class DebianBtsSource : public ActivitySource {
public:
  explicit DebianBtsSource(DebianBtsOptions options = {});

  std::string name() const override { return "debian-bts"; }
  ActivityReport collect(const std::string& username, DateTime since, DateTime until) override;
};

} // namespace plovrin::sources::debian_bts
