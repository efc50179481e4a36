#include <sources/udd/service.hpp>
#include <sources/udd/source.hpp>

#include <utility>

namespace plovrin::sources::udd {

UddSource::UddSource(UddOptions options)
    : database_(std::move(options.database)), debian_(options.archive != "ubuntu"),
      ubuntu_(options.archive != "debian") {}

std::vector<SectionInfo> covered_sections(bool debian, bool ubuntu) {
  std::vector<SectionInfo> covered;
  for (const SectionInfo& section : service().sections()) {
    if (section.name == "ubuntu-uploads" ? ubuntu : debian) {
      covered.push_back(section);
    }
  }
  return covered;
}

} // namespace plovrin::sources::udd
