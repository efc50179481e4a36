#pragma once

#include <nlohmann/json.hpp>

namespace plovrin::sources::launchpad {

// The object with only the members that some reader of this source asks
// for, as an attribute or as the `{name}_link` that leads to one: a run may
// hold thousands of bugs, tasks and merge proposals, and their
// descriptions, etags and other links are never read. Anything that is no
// object is kept whole.
nlohmann::json kept_members(nlohmann::json object);

} // namespace plovrin::sources::launchpad
