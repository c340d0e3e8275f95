/*
 * Stores an object's methods and fields by name and runs the matching function on a call or read,
 * leaving unknown names to the base class. A later registration under the same name wins, and the
 * setters return the object for chaining.
 */
#include "sim/SimObject.h"

namespace Sim {

SimObject& SimObject::On(const std::string& name, Method m) {
  methods_[name] = std::move(m);
  return *this;
}

SimObject& SimObject::FieldGet(const std::string& name, Field f) {
  fields_[name] = std::move(f);
  return *this;
}

SimObject& SimObject::Describing(std::function<nlohmann::json()> d) {
  describe_ = std::move(d);
  return *this;
}

Engine::JavaValue SimObject::Call(const std::string& method, const Engine::JavaArgs& args) {
  auto it = methods_.find(method);
  if (it == methods_.end()) return JavaInstance::Call(method, args);
  return it->second(args);
}

Engine::JavaValue SimObject::Get(const std::string& field) {
  auto it = fields_.find(field);
  if (it == fields_.end()) return JavaInstance::Get(field);
  return it->second();
}

}  // namespace Sim
