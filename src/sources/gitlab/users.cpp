#include <net/json.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/toolkit/text.hpp>

namespace plovrin::sources::gitlab {

namespace {

using nlohmann::json;

// A `username` that is missing or not a text counts as the empty text, so it
// matches no real name.
std::string username_of(const json& user) {
  const auto found = user.find("username");
  return found != user.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// An empty object or an empty text: an answer without users in it.
bool holds_nothing(const json& body) {
  return (body.is_object() && body.empty()) ||
         (body.is_string() && body.get_ref<const std::string&>().empty());
}

Failure unexpected_answer(const std::string& what) {
  return Failure("UnexpectedResponse", "GitLab answered the user lookup with " + what);
}

} // namespace

json GitLabSource::get_user(const std::string& username) {
  const net::Response response = _get("/users", {{"username", username}});
  const json body = net::parse_json(response.body);
  const std::string wanted = lower_case(username);
  if (body.is_array()) {
    for (const json& user : body) {
      if (!user.is_object()) {
        throw unexpected_answer("a list element that is not an object");
      }
      if (lower_case(username_of(user)) == wanted) {
        return user;
      }
    }
  } else if (!holds_nothing(body)) {
    throw unexpected_answer(std::string("a JSON ") + body.type_name() + " instead of a list");
  }
  throw LookupFailure("no GitLab user named " + sources::quoted(username) + " on " +
                      _without_password(_base_url));
}

} // namespace plovrin::sources::gitlab
