/*
 * Set-up code chains Static, StaticField and Ctor to fill the tables, and the overrides then look
 * up the requested name and run what was stored.
 */
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/bridge/JavaClassImpl.h"

namespace Sim {

// A stand-in Java class described by tables of its static methods, static fields and constructor.
class SimClass : public Engine::JavaClassImpl {
 public:
  using Method = std::function<Engine::JavaValue(const Engine::JavaArgs&)>;
  using Field = std::function<Engine::JavaValue()>;
  using Constructor = std::function<Engine::JavaRef(const Engine::JavaArgs&)>;

  SimClass& Static(const std::string& name, Method m);
  SimClass& StaticField(const std::string& name, Field f);
  SimClass& Ctor(Constructor c);

  Engine::JavaValue CallStatic(const std::string& className, const std::string& method,
                               const Engine::JavaArgs& args) override;
  Engine::JavaValue GetStatic(const std::string& className, const std::string& field) override;
  Engine::JavaRef New(const std::string& className, const Engine::JavaArgs& args) override;

 private:
  // Keyed by name alone: overloads of a Java method share one function, which must tell them apart
  // by its arguments.
  std::map<std::string, Method> statics_;
  // Holds functions, not values, so a field is computed anew at each read.
  std::map<std::string, Field> fields_;
  Constructor ctor_;
};

}  // namespace Sim
