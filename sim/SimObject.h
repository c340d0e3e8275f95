/*
 * Lets set-up code assemble a Java object from functions instead of writing a class for it. State
 * shared between those functions lives in what they capture, since the object itself keeps just
 * the tables and its class name.
 */
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/bridge/JavaInstance.h"

namespace Sim {

// A stand-in Java object described by a table of its methods and fields.
class SimObject : public Engine::JavaInstance {
 public:
  using Method = std::function<Engine::JavaValue(const Engine::JavaArgs&)>;
  using Field = std::function<Engine::JavaValue()>;

  explicit SimObject(std::string className) : className_(std::move(className)) {}
  SimObject& On(const std::string& name, Method m);
  SimObject& FieldGet(const std::string& name, Field f);
  SimObject& Describing(std::function<nlohmann::json()> d);

  std::string ClassName() const override { return className_; }
  Engine::JavaValue Call(const std::string& method, const Engine::JavaArgs& args) override;
  Engine::JavaValue Get(const std::string& field) override;
  // Without a describing function the result is JSON null.
  nlohmann::json Describe() const override { return describe_ ? describe_() : nullptr; }

 private:
  std::string className_;
  std::map<std::string, Method> methods_;
  std::map<std::string, Field> fields_;
  std::function<nlohmann::json()> describe_;
};

}  // namespace Sim
