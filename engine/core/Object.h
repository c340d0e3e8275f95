#pragma once
#include <cstdint>
#include <memory>

namespace Engine {

// Base of everything the scene graph owns. The life token lets weak references (Ref<T>) notice
// that the object has been deleted, the way a destroyed engine object compares as none.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t GetInstanceId() const { return instanceId_; }
  std::weak_ptr<void> LifeToken() const { return token_; }

 private:
  uint64_t instanceId_;
  std::shared_ptr<char> token_;
};

// A weak reference to a scene object or component: reads as none once the target is deleted.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = static_cast<const Object*>(p)->LifeToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace Engine
