#pragma once

#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "mock.hpp"

namespace plovrin::testing {

// The report of `user`'s week of 2024-03-03 to 2024-03-10 from `mock`, with
// the `extra` arguments.
RunResult run_week(const LaunchpadMock& mock,
                   const std::vector<std::string>& extra = {},
                   const std::string& user = "jdoe");

// The answer of a service that failed with `status`.
Reply failure(int status);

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

// Whether a search for bug tasks lists every status a search takes, the two
// stored incomplete ones among them.
bool lists_every_status(const RecordedRequest& request);

// The week of serve_jdoe_week and what jdoe did in it besides: comments on
// bugs (with comments of others, the description and comments just outside
// the week among the messages), fixes of tasks assigned to jdoe, and merge
// proposals merged (one created long before). The searches that list every
// status and the search for merged proposals get these; every other query
// gets the week's answer.
void serve_jdoe_acts(LaunchpadMock& lp);

} // namespace plovrin::testing
