#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/bridge/JavaValue.h"

namespace Engine {

// The far side of a Java object: whatever registered its class implements its methods and fields.
// Unknown members throw JavaException (NoSuchMethodError, NoSuchFieldError).
class JavaInstance {
 public:
  JavaInstance();
  virtual ~JavaInstance() = default;
  JavaInstance(const JavaInstance&) = delete;
  JavaInstance& operator=(const JavaInstance&) = delete;

  virtual std::string ClassName() const = 0;
  virtual JavaValue Call(const std::string& method, const JavaArgs& args);
  virtual JavaValue Get(const std::string& field);
  // What the call log shows of the object besides its class (a map's entries, a URI's text).
  virtual nlohmann::json Describe() const { return nullptr; }

  uint64_t Id() const { return id_; }

 private:
  uint64_t id_;
};

}  // namespace Engine
