#pragma once
#include <string>
#include <utility>

#include "engine/bridge/JavaConvert.h"
#include "engine/bridge/JavaValue.h"

namespace Engine {

// A handle to a Java object on the far side of the bridge (none when empty). Calls go through the
// bridge, which records each one; errors of the Java side arrive as JavaException.
class JavaObject {
 public:
  JavaObject() = default;
  explicit JavaObject(JavaRef ref) : ref_(std::move(ref)) {}
  // `new className(args...)`.
  template <class... A>
  static JavaObject New(const std::string& className, A&&... args) {
    return NewWith(className, JavaConvert::Args(std::forward<A>(args)...));
  }
  static JavaObject NewWith(const std::string& className, const JavaArgs& args);

  template <class R = void, class... A>
  R Call(const std::string& method, A&&... args) const {
    return JavaConvert::From<R>(CallWith(method, JavaConvert::Args(std::forward<A>(args)...)),
                                ClassName() + "." + method);
  }
  template <class R>
  R Get(const std::string& field) const {
    return JavaConvert::From<R>(GetValue(field), ClassName() + "." + field);
  }
  JavaValue CallWith(const std::string& method, const JavaArgs& args) const;
  JavaValue GetValue(const std::string& field) const;

  explicit operator bool() const { return static_cast<bool>(ref_); }
  const JavaRef& Ref() const { return ref_; }
  // Empty for a none handle.
  std::string ClassName() const;

 private:
  JavaRef ref_;
};

}  // namespace Engine
