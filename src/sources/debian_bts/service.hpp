#pragma once

#include <sources/service.hpp>

namespace plovrin::sources::debian_bts {

// This service as the command line and the config file know it.
const Service& service();

} // namespace plovrin::sources::debian_bts
