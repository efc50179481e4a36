#pragma once

#include <sources/source.hpp>

#include <optional>
#include <string>

namespace plovrin::sources::github {

struct GitHubOptions {
  std::optional<std::string> token;
  std::string api_url = "https://api.github.com";
};

class GitHubSource : public ActivitySource {
public:
  explicit GitHubSource(GitHubOptions options = {});

  std::string name() const override { return "github"; }
  ActivityReport collect(const std::string& username, DateTime since, DateTime until) override;
};

} // namespace plovrin::sources::github
