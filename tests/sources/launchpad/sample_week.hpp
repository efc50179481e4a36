#pragma once

#include <support/mock_server.hpp>

#include <nlohmann/json.hpp>

#include <string>

#include "mock.hpp"

namespace plovrin::testing {

// Where the code of "jdoe" lives on the web.
extern const std::string CODE;

// A merge proposal of jdoe's repository "hello", numbered `number`.
nlohmann::json proposal(const std::string& number, nlohmann::json fields);

// Which of the three bug-task queries a request is.
std::string bug_role(const RecordedRequest& request);

// A week of jdoe's work: merge proposals authored and to review, two git
// repositories (and one changed after the week), and bugs found by each of
// the three bug-task queries, some outside the week.
void serve_jdoe_week(LaunchpadMock& lp);

} // namespace plovrin::testing
