#pragma once

#include <sources/service.hpp>

#include <string>

namespace plovrin::sources {

// One person on one service: what a report is made for. `name` tells the
// accounts of one run apart; `settings` are the service's own options;
// `sections` are those its report holds.
struct Account {
  std::string name;
  const Service* service = nullptr;
  std::string user;
  Settings settings;
  SectionChoice sections;
};

} // namespace plovrin::sources
