#pragma once

#include <sources/service.hpp>

namespace plovrin::services {

// Every service plovrin knows, in sub-command order: the one list that the
// command line, the config file, help and the completion read.
const sources::ServiceList& all();

} // namespace plovrin::services
