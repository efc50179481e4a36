#pragma once

#include <sources/service.hpp>

namespace plovrin::sources::udd {

// This service as the command line and the config file know it.
const Service& service();

} // namespace plovrin::sources::udd
