#pragma once

#include <model/datetime.hpp>
#include <support/mock_server.hpp>

#include <nlohmann/json.hpp>

#include <string>

namespace plovrin::testing::github {

// The sample period of "jacquev6", the recorded account's [2020-03-10, 2020-03-23): the acts the
// sections beyond the default ones read, around the recorded account.
inline const DateTime SAMPLE_SINCE = make_datetime(2020, 3, 10);
inline const DateTime SAMPLE_UNTIL = make_datetime(2020, 3, 23);

// One event of the stream: `type` with `payload.action` = `action` at
// `created_at` in the repository `repo`, its payload holding `payload` too.
nlohmann::json event(const std::string& type,
                     const std::string& action,
                     const std::string& created_at,
                     const std::string& repo,
                     nlohmann::json payload);

// An issue (or pull request, with `pull_request` set) as an event carries it.
nlohmann::json
item(const std::string& repo, int number, const std::string& title, bool pull_request = false);

// The stream, newest first, one short page: reviews, comments and closes in
// the period and around it, and other events, reaching back before it.
nlohmann::json sample_events();

// The merged search's hits: one merged in the period though opened
// before it, one merged just after and one just before.
nlohmann::json merged_hits();

// The GraphQL answer: two repositories, one of an organisation.
nlohmann::json contributions_answer();

// The recorded account with the sample's event stream, merged search and
// GraphQL answer.
void route_sample_week(MockServer& server);

} // namespace plovrin::testing::github
