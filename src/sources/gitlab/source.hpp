#pragma once

#include <sources/source.hpp>

#include <optional>
#include <string>

namespace plovrin::sources::gitlab {

inline constexpr const char* PUBLIC_HOST = "gitlab.com";
inline constexpr const char* PUBLIC_URL = "https://gitlab.com";

struct GitLabOptions {
  std::string url = PUBLIC_URL;
  std::optional<std::string> token;
  std::optional<std::string> token_env;
};

class GitLabSource : public ActivitySource {
public:
  explicit GitLabSource(GitLabOptions options = {});

  std::string name() const override { return "gitlab"; }
  ActivityReport collect(const std::string& username, DateTime since, DateTime until) override;
};

} // namespace plovrin::sources::gitlab
