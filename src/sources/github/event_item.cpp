#include <sources/github/event_item.hpp>
#include <sources/toolkit/fields.hpp>

namespace plovrin::sources::github {

using nlohmann::json;

std::string EventItem::key() const {
  return url.empty() ? repository + "#" + (number ? std::to_string(*number) : "") : url;
}

EventItem event_item(const json& event) {
  const json& payload = object_member(event, "payload");
  const json& issue = object_member(payload, "issue");
  // A pull request is an issue too; its issue carries a `pull_request` member.
  const bool about_issue = !issue.empty();
  const json& item = about_issue ? issue : object_member(payload, "pull_request");
  return EventItem{
      .title = text_or(item, "title", "(untitled)"),
      .url = text_field(item, "html_url").value_or(""),
      .repository = text_field(object_member(event, "repo"), "name").value_or(""),
      .number = number_field(item, "number"),
      .state = text_field(item, "state"),
      .pull_request = !about_issue || item.contains("pull_request"),
  };
}

OptionalDateTime event_time(const json& event) { return date_field(event, "created_at"); }

bool is_event(const json& event, const char* type, const char* action) {
  return text_field(event, "type") == type &&
         text_field(object_member(event, "payload"), "action") == action;
}

} // namespace plovrin::sources::github
