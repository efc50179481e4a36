#pragma once

#include <net/http_client.hpp>
#include <sources/launchpad/oauth.hpp>
#include <sources/launchpad/resource.hpp>
#include <sources/launchpad/service_root.hpp>

#include <nlohmann/json.hpp>

#include <exception>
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
// Failure. Reads that do not wait for one another can be asked for ahead,
// together; what they bring, or the failure they raise, is given to the
// next read of the same address, so that results come as they would have.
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

  // Reads the objects at `urls` not read yet, together.
  void read_ahead(const std::vector<std::string>& urls);
  // The object at `url` when it has been read already; sends nothing.
  std::optional<Resource> already_read(const std::string& url);
  // Reads the collections at `urls` together, for `collection`.
  void collections_ahead(const std::vector<std::string>& urls);
  // Calls `operation` with `arguments` on each of `resources`, together, for `call`.
  void calls_ahead(const std::vector<Resource>& resources,
                   const std::string& operation,
                   const Arguments& arguments);

private:
  // A collection asked for: the address of its first page and the query.
  struct Listing {
    std::string url{};
    net::Query query{};
  };
  // A collection read: its entries, or the failure that ended its reading.
  struct Read {
    std::vector<Resource> entries{};
    std::exception_ptr failure{};
  };

  net::Request signed_request(const std::string& url, const net::Query& query);
  net::Response send(const std::string& url, const net::Query& query);
  // Every entry of each collection, read together: the first pages at once,
  // then the pages the first answers announce (total_size), then any next
  // page those did not foresee.
  std::vector<Read> read_pages(const std::vector<Listing>& listings);
  // Every entry of one collection: read ahead, or read now.
  std::vector<Resource> listed(const Listing& listing);
  // Reads these collections, those not read ahead yet, for `listed`.
  void read_listings_ahead(std::vector<Listing> listings);
  static std::string listing_key(const Listing& listing);
  using Objects = std::map<std::string, std::shared_ptr<const nlohmann::json>>;
  // Keeps the object that `response` brings from `url`.
  Objects::iterator remember(const std::string& url, const net::Response& response);
  std::string checked(const std::string& url) const;
  nlohmann::json kept(nlohmann::json object) const;

  ServiceRoot root_;
  AccessToken access_;
  NonceSource nonces_;
  net::HttpClient http_;
  Keep keep_;
  Objects objects_;
  // Failures of objects read ahead, raised by their next `fetch`.
  std::map<std::string, std::exception_ptr> failed_objects_;
  // Collections read ahead, by address and query, for their next reading.
  std::map<std::string, Read> collections_ahead_;
};

} // namespace plovrin::sources::launchpad
