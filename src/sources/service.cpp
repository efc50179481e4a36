#include <sources/service.hpp>

#include <algorithm>

namespace plovrin::sources {

const Service* find_service(const ServiceList& services, std::string_view command) {
  const auto found = std::find_if(services.begin(), services.end(), [&](const Service* service) {
    return service->command() == command;
  });
  return found == services.end() ? nullptr : *found;
}

} // namespace plovrin::sources
