#pragma once

#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <map>
#include <string>
#include <vector>

namespace plovrin::testing::gitlab {

// The captured answer tests/data/gitlab/<name>.
std::string sample(const std::string& name);

// The captured week of the user "John_Smith" (id 1), served under `prefix`:
// one merge request, the captured events with one approval added, the
// project 1877 they happened in, and an issue found by both issue queries
// with a second found by the assigned query alone.
void serve_captured_week(MockServer& server, const std::string& prefix);

// plovrin's report of "alice" for 2024-03-03 .. 2024-03-10 from the mock at
// `server`, with `extra` arguments (a token by default).
RunResult run_alice(const MockServer& server,
                    const std::vector<std::string>& extra = {"--token", "t"},
                    const std::map<std::string, std::string>& env = {});

} // namespace plovrin::testing::gitlab
