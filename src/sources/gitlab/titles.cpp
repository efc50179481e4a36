#include <net/json.hpp>
#include <net/url.hpp>
#include <sources/gitlab/titles.hpp>
#include <sources/toolkit/fields.hpp>

namespace plovrin::sources::gitlab {

std::string TitleCache::title(const ActTarget& target, Guard& guard) {
  if (!target.title.empty() || !target.iid || target.type == "Commit") {
    return target.title;
  }
  const std::string path = "/projects/" + net::encode_path_segment(display(target.project_id)) +
                           "/" + item_slug(target.type) + "/" + std::to_string(*target.iid);
  auto cached = titles_.find(path);
  if (cached == titles_.end()) {
    auto read = guard.safe("title of " + path, [&] {
      return text_field(net::parse_json(client_.get(path).body), "title").value_or("");
    });
    cached = titles_.emplace(path, std::move(read)).first;
  }
  return cached->second.value_or("");
}

} // namespace plovrin::sources::gitlab
