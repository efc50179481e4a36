#include <sources/gitlab/act_sections.hpp>
#include <sources/gitlab/entries.hpp>
#include <sources/gitlab/titles.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <sources/toolkit/merge.hpp>
#include <sources/toolkit/order.hpp>
#include <sources/toolkit/tally.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace plovrin::sources::gitlab {

using nlohmann::json;

namespace {

struct Commented {
  ActItem item;
  Tally comments;
};

struct Merged {
  ActItem item;
  OptionalDateTime merged;
};

// The entry's date, as the sections are ordered by it.
OptionalDateTime entry_date(const ActivityEntry& entry) { return entry.data.date; }

} // namespace

ActSections act_sections(Client& client,
                         Guard& guard,
                         const std::vector<Act>& acts,
                         const std::vector<json>& authored,
                         DateTime since,
                         DateTime until) {
  TitleCache titles(client);
  // Every project and title the acts need, read together first.
  std::vector<json> project_ids;
  std::vector<ActTarget> targets;
  for (const Act& act : acts) {
    project_ids.push_back(is_empty_value(act.target.project_id) ? json(0) : act.target.project_id);
    targets.push_back(act.target);
  }
  client.look_up_projects(project_ids);
  titles.read_together(targets);
  const auto item_of = [&](const ActTarget& target) {
    const json owner = {{"project_id", target.project_id}};
    const json& project_id = is_empty_value(target.project_id) ? json(0) : target.project_id;
    return ActItem{.target = target,
                   .path = project_path(client.project(project_id), owner),
                   .url = item_url(client, target),
                   .title = titles.title(target, guard)};
  };
  // An item is read once, however many acts it has: the key is known from
  // the event alone.
  const auto key_of = [&](const ActTarget& target) {
    return display(target.project_id) + item_reference("", target);
  };

  std::vector<Commented> commented;
  std::map<std::string, std::size_t> commented_at;
  KeyedMerge<Merged> merged;
  std::set<std::string> closed_keys;
  ActSections sections;
  for (const Act& act : acts) {
    const std::string key = key_of(act.target);
    if (act.kind == ActKind::comment) {
      auto [at, added] = commented_at.emplace(key, commented.size());
      if (added) {
        commented.push_back(Commented{item_of(act.target), {}});
      }
      // Every event kept has its date: it was kept by it.
      if (act.date) {
        commented[at->second].comments.add(*act.date);
      }
    } else if (act.kind == ActKind::merge) {
      // A repeated merge costs no request: the project and title are cached.
      ActItem item = item_of(act.target);
      const std::string reference = item_reference(item.path, item.target);
      merged.add(reference, "merged", [&] { return Merged{std::move(item), act.date}; });
    } else if (closed_keys.insert(key).second) {
      // Events come newest first, so a reopened item shows its last close.
      sections.closed.push_back(close_entry(item_of(act.target), act.date));
    }
  }
  for (const json& merge_request : authored) {
    const OptionalDateTime merged_at = date_field(merge_request, "merged_at");
    if (in_window(merged_at, since, until)) {
      ActItem item = authored_item(merge_request);
      const std::string reference = item_reference(item.path, item.target);
      merged.add(reference, "authored", [&] { return Merged{std::move(item), merged_at}; });
    }
  }

  for (const Commented& item : commented) {
    sections.comments.push_back(
        comment_entry(item.item, item.comments.count, item.comments.latest));
  }
  for (const auto& record : merged.records()) {
    sections.merged.push_back(merge_entry(record.item.item, record.roles, record.item.merged));
  }
  sort_newest_first(sections.comments, entry_date);
  sort_newest_first(sections.merged, entry_date);
  sort_newest_first(sections.closed, entry_date);
  return sections;
}

} // namespace plovrin::sources::gitlab
