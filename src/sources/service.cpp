#include <sources/service.hpp>

#include <algorithm>

namespace plovrin::sources {

const Service* find_service(const ServiceList& services, std::string_view command) {
  const auto found = std::find_if(services.begin(), services.end(), [&](const Service* service) {
    return service->command() == command;
  });
  return found == services.end() ? nullptr : *found;
}

std::vector<std::string> section_names(const ServiceList& services) {
  std::vector<std::string> names;
  for (const Service* service : services) {
    for (const SectionInfo& section : service->sections()) {
      if (std::find(names.begin(), names.end(), section.name) == names.end()) {
        names.push_back(section.name);
      }
    }
  }
  return names;
}

} // namespace plovrin::sources
