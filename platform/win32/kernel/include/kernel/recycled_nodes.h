// Keeps the nodes of erased map entries for later insertions. Some maps grow and shrink by one
// entry for every paint (a device context made and deleted each time); with their nodes kept,
// such a map stops asking the heap for memory once it has settled.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace tallix::win32 {

template <class Map, std::size_t kKeep = 8>
class RecycledNodes {
 public:
  using Key = typename Map::key_type;
  using Mapped = typename Map::mapped_type;

  // Sets map[key] = value, in a kept node when the key is new and one is at hand.
  typename Map::iterator Assign(Map& map, const Key& key, Mapped value) {
    auto found = map.find(key);
    if (found != map.end()) {
      found->second = std::move(value);
      return found;
    }
    if (count_ == 0) return map.emplace(key, std::move(value)).first;
    typename Map::node_type node = std::move(spare_[--count_]);
    node.key() = key;
    node.mapped() = std::move(value);
    return map.insert(std::move(node)).position;
  }

  // Erases the entry, keeping its node. The mapped value is reset first, so that nothing it
  // owned outlives the entry.
  void Erase(Map& map, typename Map::iterator it) {
    typename Map::node_type node = map.extract(it);
    node.mapped() = Mapped();
    if (count_ < kKeep) spare_[count_++] = std::move(node);
  }

 private:
  std::array<typename Map::node_type, kKeep> spare_;
  std::size_t count_ = 0;
};

}  // namespace tallix::win32
