#pragma once
// Which component types are a given class, remembered per dynamic type: whether a type derives
// from another never changes, and a frame asks it thousands of times (every GetComponent, every
// button's canvas-group walk), where a dynamic_cast compares type names along the hierarchy.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// An open-addressed table from a dynamic type to "is it a T".
class TypeMatches {
 public:
  enum class Answer : unsigned char { Unknown, No, Yes };
  Answer Find(const std::type_info* type) const;
  void Add(const std::type_info* type, bool matches);

 private:
  struct Entry {
    const std::type_info* type = nullptr;
    bool matches = false;
  };
  size_t SlotOf(const std::type_info* type) const;
  std::vector<Entry> entries_;
  size_t used_ = 0;
};

// In the header: every GetComponent asks, so the lookup is inlined into it.
inline size_t TypeMatches::SlotOf(const std::type_info* type) const {
  // type_info objects are static and aligned: drop the low bits, mix the rest.
  const uint64_t key = reinterpret_cast<uintptr_t>(type) >> 4;
  return static_cast<size_t>(key * 0x9E3779B97F4A7C15ull >> 32) & (entries_.size() - 1);
}

inline TypeMatches::Answer TypeMatches::Find(const std::type_info* type) const {
  if (entries_.empty()) return Answer::Unknown;
  for (size_t i = SlotOf(type);; i = (i + 1) & (entries_.size() - 1)) {
    const Entry& e = entries_[i];
    if (e.type == type) return e.matches ? Answer::Yes : Answer::No;
    if (!e.type) return Answer::Unknown;
  }
}

// `c` as a T, or null: dynamic_cast's answer, looked up after the first time per dynamic type.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (requires { static_cast<T*>(c); }) {
    if (!c) return nullptr;
    // Per thread: components are only touched on the game's thread, but the table must not race.
    static thread_local TypeMatches table;
    const std::type_info* type = &typeid(*c);
    switch (table.Find(type)) {
      case TypeMatches::Answer::Yes: return static_cast<T*>(c);
      case TypeMatches::Answer::No: return nullptr;
      case TypeMatches::Answer::Unknown: break;
    }
    T* t = dynamic_cast<T*>(c);
    table.Add(type, t != nullptr);
    return t;
  } else {
    return dynamic_cast<T*>(c);  // an interface beside Component: a cross-cast
  }
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
