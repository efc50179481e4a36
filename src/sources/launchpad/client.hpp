#pragma once

#include <net/http_client.hpp>
#include <sources/launchpad/oauth.hpp>
#include <sources/launchpad/resource.hpp>
#include <sources/launchpad/service_root.hpp>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plovrin::sources::launchpad {

// Named arguments of an operation, in the order they are sent, each as JSON
// (an object is passed as the text of its self_link). Date-time arguments
// without a zone are sent as UTC with "+00:00".
using Arguments = std::vector<std::pair<std::string, nlohmann::json>>;

// A signed-in client of the Launchpad web service (API version "devel"). It
// signs every request, reads every page of a collection, and reads each
// linked object once per run. Error answers raise net::HttpStatusError; a
// link away from the service root or a page that is no collection raises
// Failure.
class WebService {
public:
  // What the service keeps of each object it reads, as the object is read.
  using Keep = nlohmann::json (*)(nlohmann::json object);

  // `keep`, when given, makes what each collection entry and each linked
  // object is held as.
  WebService(ServiceRoot root, AccessToken access, Keep keep = nullptr);
  // Holds an open HTTP connection, which is neither copied nor moved.
  WebService(const WebService&) = delete;
  WebService& operator=(const WebService&) = delete;

  // The person `name` of the `people` collection; nothing when there is none.
  std::optional<Resource> person(const std::string& name);

  // The `git_repositories` collection, on which its operations are called.
  Resource git_repositories();

  // Every object that the named GET operation `operation` of `resource` returns.
  std::vector<Resource>
  call(const Resource& resource, const std::string& operation, const Arguments& arguments);

  // Every object of the collection at `url` (a `*_collection_link`).
  std::vector<Resource> collection(const std::string& url);

  // The object at `url`, read once per run.
  Resource fetch(const std::string& url);

private:
  net::Response send(const std::string& url, const net::Query& query);
  // Every entry of the collection at `url`, `query` asked of its first page.
  std::vector<Resource> read_pages(std::string url, net::Query query);
  std::string checked(const std::string& url) const;
  nlohmann::json kept(nlohmann::json object) const;

  ServiceRoot root_;
  AccessToken access_;
  NonceSource nonces_;
  net::HttpClient http_;
  Keep keep_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> objects_;
};

} // namespace plovrin::sources::launchpad
