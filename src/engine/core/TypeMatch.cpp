#include "engine/core/TypeMatch.h"

namespace engine {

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
