#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

// Component types by name, for prefabs, scenes and cloning. Each module registers its types in
// one function (called at start-up and by the test harness), so nothing depends on static
// initialisers surviving the linker.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  struct Info {
    std::string name;
    int executionOrder = 0;
    Factory make;
  };

  template <class T>
  static void Register(const std::string& name) {
    Add(typeid(T), Info{name, ExecutionOrderOf<T>(), [] { return std::make_unique<T>(); }});
  }
  static void Add(std::type_index type, Info info);
  static const Info* Find(const std::string& name);
  static const Info* Find(std::type_index type);
  // The registered name of a component's type, or empty.
  static std::string NameOf(const Component& c);
  // Creates a registered component on an object; none when the name is unknown.
  static Component* AddTo(SceneObject* o, const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace Engine
