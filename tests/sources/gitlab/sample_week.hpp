#pragma once

#include <support/mock_server.hpp>

#include <string>

namespace plovrin::testing::gitlab {

// The captured answer tests/data/gitlab/<name>.
std::string sample(const std::string& name);

// The captured week of the user "John_Smith" (id 1), served under `prefix`:
// one merge request, the captured events with one approval added, the
// project 1877 they happened in, and an issue found by both issue queries
// with a second found by the assigned query alone.
void serve_captured_week(MockServer& server, const std::string& prefix);

} // namespace plovrin::testing::gitlab
