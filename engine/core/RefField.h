/*
 * Lets a field visitor read and write Ref fields without knowing their target type. VisitField
 * wraps a single reference, or each list element on demand, in a slot that works on the field
 * itself.
 */
#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"

namespace Engine {

class SceneObject;

template <class T>
class RefSlotOf final : public RefSlot {
 public:
  explicit RefSlotOf(Ref<T>& ref) : ref_(ref) {}
  Object* Get() const override { return ref_.Get(); }
  bool Set(Object* target) override {
    if (!target) {
      ref_ = nullptr;
      return true;
    }
    // A target of another type is refused and the field keeps its old value.
    T* t = dynamic_cast<T*>(target);
    if (!t) return false;
    ref_ = t;
    return true;
  }
  bool WantsSceneObject() const override { return std::is_same_v<T, SceneObject>; }
  Object* FindOn(Object* sceneObject) const override;

 private:
  Ref<T>& ref_;
};

template <class T>
void VisitField(FieldVisitor& v, const char* name, Ref<T>& ref) {
  RefSlotOf<T> slot(ref);
  v.Reference(name, slot);
}

template <class T>
void VisitField(FieldVisitor& v, const char* name, std::vector<Ref<T>>& refs) {
  size_t count = refs.size();
  std::vector<std::unique_ptr<RefSlotOf<T>>> slots;
  auto at = [&](size_t i) -> RefSlot& {
    if (slots.size() < refs.size()) slots.resize(refs.size());
    if (!slots[i]) slots[i] = std::make_unique<RefSlotOf<T>>(refs[i]);
    return *slots[i];
  };
  auto resize = [&](size_t n) {
    // Slots hold references to elements that resizing may move, so they are dropped first and made
    // again on demand.
    slots.clear();
    refs.resize(n);
  };
  v.ReferenceList(name, count, at, resize);
}

}  // namespace Engine

