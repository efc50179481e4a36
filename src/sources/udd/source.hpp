#pragma once

#include <sources/source.hpp>

#include <string>
#include <vector>

namespace plovrin::sources::udd {

// The public mirror of UDD, with the guest login Debian publishes for it.
inline constexpr const char* PUBLIC_MIRROR =
    "postgresql://udd-mirror:udd-mirror@udd-mirror.debian.net/udd";

struct UddOptions {
  std::string database = PUBLIC_MIRROR; // a libpq connection address
  std::string archive = "debian";       // "debian", "ubuntu" or "both"
};

// The source package uploads that a person's addresses prepared or signed in
// the window, and the Debian bugs they closed, from the Ultimate Debian
// Database's upload history.
class UddSource : public ActivitySource {
public:
  explicit UddSource(UddOptions options = {});

  Findings collect(const std::vector<std::string>& users,
                   const Window& window,
                   const SectionChoice& choice) override;

private:
  std::string database_;
  bool debian_;
  bool ubuntu_;
};

// The sections of the service that an archive choice covers, in their order.
std::vector<SectionInfo> covered_sections(bool debian, bool ubuntu);

} // namespace plovrin::sources::udd
