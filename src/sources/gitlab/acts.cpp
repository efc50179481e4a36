#include <sources/gitlab/acts.hpp>
#include <sources/toolkit/fields.hpp>

namespace plovrin::sources::gitlab {

using nlohmann::json;

namespace {

bool is_issue_or_merge_request(const std::string& type) {
  return type == "Issue" || type == "MergeRequest";
}

// A comment's item is the note's: the event's own target is the note.
std::optional<ActTarget> commented_target(const json& event) {
  const json& note = object_member(event, "note");
  ActTarget target{.project_id = default_if_missing(event, "project_id", nullptr),
                   .type = text_field(note, "noteable_type").value_or(""),
                   .iid = number_field(note, "noteable_iid"),
                   .sha = text_field(note, "commit_id").value_or(""),
                   .title = text_field(event, "target_title").value_or("")};
  const bool named = is_issue_or_merge_request(target.type)
                         ? target.iid.has_value()
                         : target.type == "Commit" && !target.sha.empty();
  if (!named) {
    return std::nullopt;
  }
  if (target.type != "Commit") {
    target.sha.clear();
  }
  return target;
}

} // namespace

std::optional<Act> act_of(const json& event) {
  const json& action = default_if_missing(event, "action_name", nullptr);
  const std::string type = text_field(event, "target_type").value_or("");
  const OptionalDateTime date = date_field(event, "created_at");
  if (action == "commented on") {
    if (auto target = commented_target(event)) {
      return Act{ActKind::comment, std::move(*target), date};
    }
    return std::nullopt;
  }
  const bool merge = action == "accepted" && type == "MergeRequest";
  const bool close = action == "closed" && is_issue_or_merge_request(type);
  const std::optional<long long> iid = number_field(event, "target_iid");
  if ((!merge && !close) || !iid) {
    return std::nullopt;
  }
  return Act{merge ? ActKind::merge : ActKind::close,
             ActTarget{.project_id = default_if_missing(event, "project_id", nullptr),
                       .type = type,
                       .iid = iid,
                       .title = text_field(event, "target_title").value_or("")},
             date};
}

std::string item_mark(const std::string& type) {
  if (type == "MergeRequest") {
    return "!";
  }
  return type == "Issue" ? "#" : "@";
}

std::string item_slug(const std::string& type) {
  if (type == "MergeRequest") {
    return "merge_requests";
  }
  if (type == "Issue") {
    return "issues";
  }
  return type == "Commit" ? "commit" : "";
}

std::string item_reference(const std::string& path, const ActTarget& target) {
  return path + item_mark(target.type) +
         (target.iid ? std::to_string(*target.iid) : target.sha.substr(0, 8));
}

} // namespace plovrin::sources::gitlab
