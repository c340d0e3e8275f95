/*
 * Keeps two lookups for component types: name to type, and type to Info. A search by name goes
 * through both, so they are always filled together in Add. Cloning and creation by name get their
 * factory and execution order from here.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

namespace Engine {


namespace {
struct Registry {
  std::map<std::string, std::type_index> byName;
  std::unordered_map<std::type_index, ComponentRegistry::Info> byType;
};
// Built on first use, so registration works however early it is called.
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

void ComponentRegistry::Add(std::type_index type, Info info) {
  // The name must be read before the next line moves info away. Registering a type again replaces
  // its Info.
  R().byName.insert_or_assign(info.name, type);
  R().byType.insert_or_assign(type, std::move(info));
}

const ComponentRegistry::Info* ComponentRegistry::Find(const std::string& name) {
  auto it = R().byName.find(name);
  if (it == R().byName.end()) return nullptr;
  return Find(it->second);
}

const ComponentRegistry::Info* ComponentRegistry::Find(std::type_index type) {
  auto it = R().byType.find(type);
  return it == R().byType.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::NameOf(const Component& c) {
  // typeid on a polymorphic reference gives the dynamic type, so a base reference still finds the
  // derived component's name.
  const Info* i = Find(std::type_index(typeid(c)));
  return i ? i->name : std::string();
}

Component* ComponentRegistry::AddTo(SceneObject* o, const std::string& name) {
  const Info* i = Find(name);
  if (!i || !o) return nullptr;
  return o->AddComponent(i->make(), i->executionOrder);
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, t] : R().byName) out.push_back(n);
  return out;
}

}  // namespace Engine
