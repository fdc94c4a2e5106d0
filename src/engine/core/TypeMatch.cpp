#include "engine/core/TypeMatch.h"

#include <cstdint>

namespace engine {

size_t TypeMatches::SlotOf(const std::type_info* type) const {
  // type_info objects are static and aligned: drop the low bits, mix the rest.
  const uint64_t key = reinterpret_cast<uintptr_t>(type) >> 4;
  return static_cast<size_t>(key * 0x9E3779B97F4A7C15ull >> 32) & (entries_.size() - 1);
}

TypeMatches::Answer TypeMatches::Find(const std::type_info* type) const {
  if (entries_.empty()) return Answer::Unknown;
  for (size_t i = SlotOf(type);; i = (i + 1) & (entries_.size() - 1)) {
    const Entry& e = entries_[i];
    if (e.type == type) return e.matches ? Answer::Yes : Answer::No;
    if (!e.type) return Answer::Unknown;
  }
}

void TypeMatches::Add(const std::type_info* type, bool matches) {
  // At most half full, so a search always meets an empty slot soon.
  if ((used_ + 1) * 2 > entries_.size()) {
    std::vector<Entry> old = std::move(entries_);
    entries_.assign(old.empty() ? 16 : old.size() * 2, Entry{});
    used_ = 0;
    for (const Entry& e : old)
      if (e.type) Add(e.type, e.matches);
  }
  size_t i = SlotOf(type);
  while (entries_[i].type && entries_[i].type != type) i = (i + 1) & (entries_.size() - 1);
  if (!entries_[i].type) ++used_;
  entries_[i] = {type, matches};
}

}  // namespace engine
