#include "sim/SimClass.h"

namespace Sim {

SimClass& SimClass::Static(const std::string& name, Method m) {
  statics_[name] = std::move(m);
  return *this;
}

SimClass& SimClass::StaticField(const std::string& name, Field f) {
  fields_[name] = std::move(f);
  return *this;
}

SimClass& SimClass::Ctor(Constructor c) {
  ctor_ = std::move(c);
  return *this;
}

Engine::JavaValue SimClass::CallStatic(const std::string& className, const std::string& method,
                                       const Engine::JavaArgs& args) {
  auto it = statics_.find(method);
  if (it == statics_.end()) return JavaClassImpl::CallStatic(className, method, args);
  return it->second(args);
}

Engine::JavaValue SimClass::GetStatic(const std::string& className, const std::string& field) {
  auto it = fields_.find(field);
  if (it == fields_.end()) return JavaClassImpl::GetStatic(className, field);
  return it->second();
}

Engine::JavaRef SimClass::New(const std::string& className, const Engine::JavaArgs& args) {
  // Calling an empty std::function would throw std::bad_function_call, so a class without a
  // constructor function uses the base class's answer.
  if (!ctor_) return JavaClassImpl::New(className, args);
  return ctor_(args);
}

}  // namespace Sim
