#pragma once
// A map from slot index to value that keeps its keys in insertion order, the order the save
// file lists them in. The maps hold a handful of slots, so a flat vector beats a hash map.
#include <cstdint>
#include <utility>
#include <vector>

namespace persistence {

class OrderedIntMap {
 public:
  using Entry = std::pair<int32_t, int32_t>;

  // The value at `key`, created as 0 at the end when missing.
  int32_t& operator[](int32_t key) {
    if (int32_t* v = Find(key)) return *v;
    return entries_.emplace_back(key, 0).second;
  }
  int32_t* Find(int32_t key) {
    for (auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const int32_t* Find(int32_t key) const { return const_cast<OrderedIntMap*>(this)->Find(key); }
  bool ContainsKey(int32_t key) const { return Find(key) != nullptr; }
  bool Remove(int32_t key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  bool operator==(const OrderedIntMap&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace persistence
