/*
 * Gives game code typed access to static Java members: arguments become bridge values, the call
 * crosses through the untyped methods, and the result is converted to R.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/bridge/JavaConvert.h"
#include "engine/bridge/JavaObject.h"

namespace Engine {

class JavaClassImpl;

// A Java class opened by name, e.g.
// JavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT"). Opening a class that nobody
// registered throws JavaException (ClassNotFoundException).
class JavaClass {
 public:
  explicit JavaClass(std::string name);

  template <class R = void, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    // Conversion follows the recorded crossing, so a result of the wrong type throws here while
    // the log shows a successful call.
    return JavaConvert::From<R>(CallStaticWith(method, JavaConvert::Args(std::forward<A>(args)...)),
                                name_ + "." + method);
  }
  template <class R>
  R GetStatic(const std::string& field) const {
    return JavaConvert::From<R>(GetStaticValue(field), name_ + "." + field);
  }
  JavaValue CallStaticWith(const std::string& method, const JavaArgs& args) const;
  JavaValue GetStaticValue(const std::string& field) const;
  const std::string& Name() const { return name_; }

 private:
  // Must stay declared before impl_, whose initializer looks the class up by name_.
  std::string name_;
  std::shared_ptr<JavaClassImpl> impl_;
};

}  // namespace Engine
