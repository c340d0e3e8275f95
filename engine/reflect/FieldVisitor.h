#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/ForEachMacro.h"
#include "engine/reflect/JsonGlm.h"
#include "engine/reflect/JsonNumber.h"

namespace Engine {

class Object;

namespace detail {
// Reads a field's value: numbers range-checked (JsonRangeError naming the field), lists element
// by element so their numbers are checked too, everything else by its own reader.
template <class T>
void ReadValue(const nlohmann::json& j, T& out);

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <class A>
struct IsVector<std::vector<bool, A>> : std::false_type {};

template <class T>
void ReadValue(const nlohmann::json& j, T& out) {
  if constexpr (std::is_arithmetic_v<T>) {
    out = ReadNumber<T>(j);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) {
      j.get_to(out);  // the plain reader's type error
      return;
    }
    T items(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        ReadValue(j[i], items[i]);
      } catch (const JsonRangeError& e) {
        throw e.Within("[" + std::to_string(i) + "]");
      }
    }
    out = std::move(items);
  } else {
    j.get_to(out);
  }
}
}  // namespace detail

// How to read and write one C++ type as JSON, without knowing the type at the call site.
struct FieldType {
  void (*read)(void* field, const nlohmann::json& j);
  void (*write)(const void* field, nlohmann::json& j);
  // Plain assignment, so cloning keeps shared values (materials) shared; none when the type
  // cannot be assigned (cloning then goes through JSON).
  void (*copy)(void* dst, const void* src) = nullptr;
};

template <class T>
const FieldType& FieldTypeOf() {
  using CopyFn = void (*)(void*, const void*);
  CopyFn copy = nullptr;
  if constexpr (std::is_copy_assignable_v<T>)
    copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
  static const FieldType type{
      [](void* f, const nlohmann::json& j) { detail::ReadValue(j, *static_cast<T*>(f)); },
      [](const void* f, nlohmann::json& j) { j = *static_cast<const T*>(f); }, copy};
  return type;
}

// A reference from a component to another scene object or component. Set returns false when the
// target is of the wrong kind, so loaders can report it instead of storing a bad pointer.
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  virtual Object* Get() const = 0;
  virtual bool Set(Object* target) = 0;
  // True when the reference wants a scene object rather than a component.
  virtual bool WantsSceneObject() const = 0;
  // For component references: the component type, to look it up on the target object.
  virtual Object* FindOn(Object* sceneObject) const = 0;
};

// One visitor drives every use of a component's field list: prefab loading, JSON writing and
// cloning. Values go through FieldType; references through RefSlot.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Value(const char* name, void* field, const FieldType& type) = 0;
  virtual void Reference(const char* name, RefSlot& slot) = 0;
  // Lists of references: visited one by one with names "name[i]"; the visitor may resize.
  virtual void ReferenceList(const char* name, size_t& count,
                             const std::function<RefSlot&(size_t)>& at,
                             const std::function<void(size_t)>& resize) = 0;
};

template <class T>
void VisitField(FieldVisitor& v, const char* name, T& field) {
  v.Value(name, &field, FieldTypeOf<T>());
}

namespace detail {
struct RecordWriter {
  nlohmann::json& j;
  template <class T>
  void operator()(const char* name, const T& f) {
    j[name] = f;
  }
};
struct RecordReader {
  const nlohmann::json& j;
  template <class T>
  void operator()(const char* name, T& f) {
    auto it = j.find(name);
    if (it == j.end()) return;
    try {
      ReadValue(*it, f);
    } catch (const JsonRangeError& e) {
      throw e.Within(name);
    }
  }
};
void RequireObject(const nlohmann::json& j, const char* type);
}  // namespace detail

}  // namespace Engine

#define ZEL_VISIT_RECORD_FIELD(v, f) v(#f, f);
#define ZEL_VISIT_COMPONENT_FIELD(v, f) ::Engine::VisitField(v, #f, f);

// Inside a plain record: its field list. Gives JSON reading (members missing in the text keep
// their current values, unknown members are ignored, a wrong type throws) and writing. The
// visitor has an unusual name so that a field may be called v.
#define ZEL_RECORD(Type, ...)                                     \
  template <class V>                                              \
  void VisitRecord(V&& zelVisitor) {                              \
    ZEL_FOR_EACH(ZEL_VISIT_RECORD_FIELD, zelVisitor, __VA_ARGS__) \
  }                                                               \
  friend void to_json(nlohmann::json& j, const Type& t) {         \
    j = nlohmann::json::object();                                 \
    ::Engine::detail::RecordWriter w{j};                          \
    const_cast<Type&>(t).VisitRecord(w);                          \
  }                                                               \
  friend void from_json(const nlohmann::json& j, Type& t) {       \
    ::Engine::detail::RequireObject(j, #Type);                    \
    ::Engine::detail::RecordReader r{j};                          \
    t.VisitRecord(r);                                             \
  }

// Inside a component: its field list, after the fields of its base class.
#define ZEL_FIELDS(BaseType, ...)                                    \
  void VisitFields(::Engine::FieldVisitor& zelVisitor) override {    \
    BaseType::VisitFields(zelVisitor);                               \
    ZEL_FOR_EACH(ZEL_VISIT_COMPONENT_FIELD, zelVisitor, __VA_ARGS__) \
  }
