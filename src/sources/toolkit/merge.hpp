#pragma once

#include <sources/toolkit/entries.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace plovrin::sources {

// Items found by several queries, kept once per key in first-insertion order.
// The first query to find a key sets the item; later ones only add their role.
template <class Item> class KeyedMerge {
public:
  struct Record {
    Item item;
    RoleSet roles;
  };

  // `make` builds the item and is only called for a key not seen before.
  template <class Make> void add(const std::string& key, const std::string& role, Make&& make) {
    if (auto found = index_.find(key); found != index_.end()) {
      records_[found->second].roles.insert(role);
      return;
    }
    index_.emplace(key, records_.size());
    records_.push_back(Record{make(), RoleSet{role}});
  }

  const std::vector<Record>& records() const { return records_; }

private:
  std::map<std::string, std::size_t> index_;
  std::vector<Record> records_;
};

} // namespace plovrin::sources
