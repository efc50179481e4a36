/*
 * Gathers one user's GitLab activity within a time window into the sections the caller chose. The
 * user is first found by name, then up to four listings are read (authored merge requests, the
 * user's events, and issues reported and issues assigned), each only when a chosen section needs
 * it. Each listing runs through `guard.safe`, so one that fails counts as empty instead of ending
 * the run, and one stopped at the page limit leaves a note. The projects of the kept events are
 * all looked up before their entries are built. Comments, merges and closes come from
 * `act_sections`, which reads both the events and the authored merge requests. The warnings are
 * collected at the end: project look-ups, then the cut-short notes, then a token warning that goes
 * in front of all of them.
 */
#include <net/json.hpp>
#include <sources/gitlab/act_sections.hpp>
#include <sources/gitlab/acts.hpp>
#include <sources/gitlab/address.hpp>
#include <sources/gitlab/entries.hpp>
#include <sources/gitlab/failure_description.hpp>
#include <sources/gitlab/service.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/gitlab/token.hpp>
#include <sources/toolkit/chosen_sections.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <sources/toolkit/guard.hpp>
#include <sources/toolkit/listing.hpp>
#include <sources/toolkit/merge.hpp>
#include <util/text.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <utility>

namespace plovrin::sources::gitlab {

using nlohmann::json;

namespace {

// One issue listing. `filter` is the query parameter that takes the user id. `date_field` is the
// prefix of its window parameters, so "created" gives `created_after` and `created_before`.
struct IssueQuery {
  const char* role;
  const char* filter;
  const char* date_field;
};

// Reported issues come first, so their copy of an issue found twice wins.
constexpr std::array<IssueQuery, 2> ISSUE_QUERIES{{
    {"reported", "author_id", "created"},
    {"assigned", "assignee_id", "updated"},
}};

// A `username` that is missing or not a text counts as the empty text, so it
// matches no real name.
std::string username_of(const json& user) { return text_field(user, "username").value_or(""); }

// An empty object or an empty text: an answer without users in it.
bool holds_nothing(const json& body) {
  // This is reached only for an answer that is not an array. An empty object or empty text then
  // leads to the "no such user" failure rather than the unexpected-answer one.
  return (body.is_object() && body.empty()) ||
         (body.is_string() && body.get_ref<const std::string&>().empty());
}

UnexpectedResponse unexpected_answer(const std::string& what) {
  return UnexpectedResponse("GitLab answered the user lookup with " + what);
}

} // namespace

// Asks `/users` for the name and returns the first element whose `username` matches it regardless
// of case, so asking for "Alice" finds "alice". A non-object element met before any match raises
// UnexpectedResponse. An array with no match, or an empty answer, ends in LookupFailure.
json GitLabSource::get_user(const std::string& username) {
  const net::Response response = client_.get("/users", {{"username", username}});
  const json body = net::parse_json(response.body);
  const std::string wanted = util::lower_case(username);
  if (body.is_array()) {
    for (const json& user : body) {
      if (!user.is_object()) {
        throw unexpected_answer("a list element that is not an object");
      }
      if (util::lower_case(username_of(user)) == wanted) {
        return user;
      }
    }
  } else if (!holds_nothing(body)) {
    throw unexpected_answer(std::string("a JSON ") + body.type_name() + " instead of a list");
  }
  // Reached for an empty array, for an array without a match, and for an empty object or text. The
  // base URL is shown without its password.
  throw LookupFailure("no GitLab user named " + util::quoted(username) + " on " +
                      without_password(base_url_));
}

// Precondition: `users` is not empty, because `front()` on an empty vector is undefined.
Findings GitLabSource::collect(const std::vector<std::string>& users,
                               const Window& window,
                               const SectionChoice& choice) {
  const ShownZone in_zone(window.zone);
  // One user: the service takes no more.
  const std::string& username = users.front();
  const DateTime since = window.since;
  const DateTime until = window.until;
  const json user = get_user(username);
  // An id that is missing or null stops the whole collection, because every listing below filters
  // by it.
  const json id = default_if_missing(user, "id", nullptr);
  if (id.is_null()) {
    throw LookupFailure("GitLab returned no id for user " + util::quoted(username));
  }
  // This text form of the id goes both into query parameters and into the events path.
  const std::string user_id = display(id);
  const std::string since_text = iso_utc(since);
  const std::string until_text = iso_utc(until);
  Guard guard(describe_gitlab_failure);
  std::vector<std::string> cut_short;
  // The items of a listing, none when it failed; a listing cut short is
  // noted for the warnings.
  const auto listed = [&](const std::string& label, const auto& request) {
    // An empty optional means the request failed, and the listing then yields no items.
    auto listing = guard.safe(label, request);
    if (!listing) {
      return std::vector<json>{};
    }
    if (listing->cut_short) {
      cut_short.push_back(label + ": stopped after " + std::to_string(MAX_PAGES) + " pages of " +
                          std::to_string(PAGE_SIZE));
    }
    return objects_only(guard, label, std::move(listing->items));
  };

  // `wants` tells whether a section was asked for, and `fill` hands a section its entries.
  ChosenSections chosen(service().sections(), choice);
  // The merged section also reads the person's merge requests from this
  // listing, for those merged by others.
  std::vector<json> authored;
  // The listing is read when only "merged" is wanted too, because `act_sections` receives
  // `authored` below.
  if (chosen.wants("authored") || chosen.wants("merged")) {
    authored = listed("MRs authored", [&] {
      return client_.paginate("/merge_requests",
                              {{"scope", "all"},
                               {"author_id", user_id},
                               {"created_after", since_text},
                               {"created_before", until_text},
                               {"order_by", "created_at"},
                               {"sort", "desc"}});
    });
    std::vector<ActivityEntry> merge_requests;
    merge_requests.reserve(authored.size());
    for (const json& merge_request : authored) {
      merge_requests.push_back(merge_request_entry(merge_request));
    }
    chosen.fill("authored", std::move(merge_requests));
  }

  // The event listing feeds the approvals, the pushes and the acts.
  const bool wants_approvals = chosen.wants("approved");
  const bool wants_pushes = chosen.wants("commits");
  // `wants_act.at` later requires every kind that `act_of` returns to be one of these three keys.
  const std::map<ActKind, bool> wants_act = {{ActKind::comment, chosen.wants("comments")},
                                             {ActKind::merge, chosen.wants("merged")},
                                             {ActKind::close, chosen.wants("closed")}};
  const bool wants_acts = std::any_of(
      wants_act.begin(), wants_act.end(), [](const auto& wanted) { return wanted.second; });
  std::vector<json> kept;
  if (wants_approvals || wants_pushes || wants_acts) {
    // The service filters events by whole days, both ends excluded, so ask
    // for a day more on each side and test the exact window here.
    constexpr auto day = std::chrono::hours(24);
    // `event_essentials` trims each event while its page is read, so only the members that entries
    // use are kept.
    auto events = listed("events", [&] {
      return client_.paginate(
          "/users/" + net::encode_path_segment(user_id) + "/events",
          {{"after", date_text(since - day)}, {"before", date_text(until + day)}, {"sort", "desc"}},
          event_essentials);
    });
    for (json& event : events) {
      // The listing was widened by a day at each end. This exact test drops any event outside
      // since..until.
      if (in_window(date_field(event, "created_at"), since, until)) {
        kept.push_back(std::move(event));
      }
    }
  }
  std::vector<ActivityEntry> approvals;
  std::vector<ActivityEntry> pushes;
  std::vector<Act> acts;
  // The events whose projects are looked up, all together, before their entries are made.
  std::vector<const json*> placed;
  std::vector<json> project_ids;
  // The acts are taken from every kept event. Approvals and pushes of unchosen sections are
  // skipped before their projects are queued.
  for (const json& event : kept) {
    const bool approval = is_merge_request_approval(event);
    const bool push = !approval && is_push(default_if_missing(event, "action_name", nullptr));
    if (auto act = act_of(event); act && wants_act.at(act->kind)) {
      acts.push_back(std::move(*act));
    }
    // An event of a section not chosen needs no lookup of its project.
    if ((approval && !wants_approvals) || (push && !wants_pushes)) {
      continue;
    }
    placed.push_back(&event);
    // `project_ids` runs parallel to `placed`: index i of one belongs to index i of the other. A
    // missing or empty `project_id` becomes 0.
    project_ids.push_back(default_if_empty(event, "project_id", 0));
  }
  // This must run before the loop, so that `project` finds the ids already read. Per the client, a
  // failed look-up gives an empty object plus a warning.
  client_.look_up_projects(project_ids);
  for (std::size_t index = 0; index < placed.size(); ++index) {
    const json& event = *placed[index];
    // With an empty project object, `project_path` falls back to "project {id}".
    const std::string path = project_path(client_.project(project_ids[index]), event);
    if (is_merge_request_approval(event)) {
      approvals.push_back(approval_entry(event, path, event_target_url(client_, event)));
    } else if (is_push(default_if_missing(event, "action_name", nullptr))) {
      pushes.push_back(push_entry(event, path));
    }
  }
  chosen.fill("approved", std::move(approvals));

  if (chosen.wants("issues")) {
    KeyedMerge<IssueRecord> issue_map;
    // Reported issues are queried first, then assigned ones. KeyedMerge joins the two by web URL,
    // so an issue found by both queries carries both roles.
    for (const IssueQuery& query : ISSUE_QUERIES) {
      const std::string field = query.date_field;
      // Assigned issues are filtered by their update time, so one created earlier but updated
      // within the window is still found.
      const auto issues = listed("issues (" + std::string(query.role) + ")", [&] {
        return client_.paginate("/issues",
                                {{"scope", "all"},
                                 {query.filter, user_id},
                                 {field + "_after", since_text},
                                 {field + "_before", until_text},
                                 {"order_by", "updated_at"},
                                 {"sort", "desc"}});
      });
      for (const json& issue : issues) {
        issue_map.add(issue_key(issue), query.role, [&] { return issue_record(issue); });
      }
    }
    std::vector<ActivityEntry> issue_entries;
    for (const auto& record : issue_map.records()) {
      issue_entries.push_back(issue_entry(record.item, record.roles));
    }
    chosen.fill("issues", std::move(issue_entries));
  }
  chosen.fill("commits", std::move(pushes));
  if (wants_acts) {
    // `authored` is empty here unless "authored" or "merged" was chosen.
    ActSections acted = act_sections(client_, guard, acts, authored, since, until);
    chosen.fill("comments", std::move(acted.comments));
    chosen.fill("merged", std::move(acted.merged));
    chosen.fill("closed", std::move(acted.closed));
  }

  for (std::string& warning : client_.take_project_warnings()) {
    guard.add_warning(std::move(warning));
  }
  for (std::string& note : cut_short) {
    guard.add_warning(std::move(note));
  }
  // With a configured token, the warning is built from that token. With none, it is built from the
  // host and the token note.
  if (!token_) {
    guard.add_warning_first(configured_token_
                                ? missing_token_warning(*configured_token_)
                                : missing_token_warning(host_of(base_url_), token_note_));
  }
  // The third member is left empty.
  return Findings{chosen.take(), guard.warnings(), std::nullopt};
}

} // namespace plovrin::sources::gitlab
