#pragma once
#include <string>

#include "engine/bridge/JavaInstance.h"
#include "engine/bridge/JavaValue.h"

namespace Engine {

// The far side of a Java class: static methods, static fields and constructors. Registered with
// Bridge::RegisterClass by whatever stands in for the phone (sim/ on the desktop).
class JavaClassImpl {
 public:
  virtual ~JavaClassImpl() = default;
  virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                               const JavaArgs& args);
  virtual JavaValue GetStatic(const std::string& className, const std::string& field);
  // A new object of the class (`new C(args)`).
  virtual JavaRef New(const std::string& className, const JavaArgs& args);
};

}  // namespace Engine
