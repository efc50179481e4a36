/*
 * Caches issue and merge request titles by request path. read_together sends the reads for many
 * targets in one batch and parks their outcomes in answers_; title takes a parked answer out, or
 * reads the path itself, parses it under the guard and keeps the result, good or failed, in
 * titles_. Each path is therefore read and warned about at most once.
 */
#include <net/json.hpp>
#include <net/url.hpp>
#include <sources/gitlab/titles.hpp>
#include <sources/toolkit/fields.hpp>

namespace plovrin::sources::gitlab {

namespace {

// The request path of the target's title; nothing when its title needs no reading.
std::optional<std::string> title_path(const ActTarget& target) {
  // A carried title, a target without an iid, or a commit needs no request.
  if (!target.title.empty() || !target.iid || target.type == "Commit") {
    return std::nullopt;
  }
  return "/projects/" + net::encode_path_segment(display(target.project_id)) + "/" +
         item_slug(target.type) + "/" + std::to_string(*target.iid);
}

} // namespace

void TitleCache::read_together(const std::vector<ActTarget>& targets) {
  std::vector<net::Request> requests;
  for (const ActTarget& target : targets) {
    auto path = title_path(target);
    // Paths already settled or already queued are skipped, so repeated targets send one request.
    if (!path || titles_.contains(*path) || answers_.contains(*path)) {
      continue;
    }
    // The placeholder marks the path as queued, so a later target with the same path in this loop
    // is skipped.
    answers_.emplace(*path, net::Outcome{});
    net::Request request;
    request.target = std::move(*path);
    requests.push_back(std::move(request));
  }
  std::vector<net::Outcome> outcomes = client_.get_together(requests);
  for (std::size_t index = 0; index < requests.size(); ++index) {
    // Outcomes are paired with requests by index, in the order the requests were built.
    answers_[requests[index].target] = std::move(outcomes[index]);
  }
}

std::string TitleCache::title(const ActTarget& target, Guard& guard) {
  const auto path = title_path(target);
  if (!path) {
    return target.title;
  }
  auto cached = titles_.find(*path);
  if (cached == titles_.end()) {
    auto read = guard.safe("title of " + *path, [&] {
      const auto answer = answers_.find(*path);
      net::Response response;
      if (answer != answers_.end()) {
        net::Outcome outcome = std::move(answer->second);
        // The answer is erased once taken, so each parked outcome is used only once.
        answers_.erase(answer);
        response = outcome.take();
      } else {
        // A path that was never read together is read now, on its own.
        response = client_.get(*path);
      }
      return text_field(net::parse_json(response.body), "title").value_or("");
    });
    // A failed read is stored as an empty optional, so the path is neither read nor warned about
    // again.
    cached = titles_.emplace(*path, std::move(read)).first;
  }
  return cached->second.value_or("");
}

} // namespace plovrin::sources::gitlab
