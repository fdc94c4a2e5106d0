#pragma once
// A weak reference to an object the holder does not own. It reads as empty once the object
// has been destroyed, so code that keeps references across frames never dangles.
#include <memory>

namespace engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* ptr, std::weak_ptr<void> life) : ptr_(ptr), life_(std::move(life)) {}
  template <class U>
  Handle(const Handle<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  void reset() { ptr_ = nullptr; life_.reset(); }

 private:
  template <class U>
  friend class Handle;
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace engine
