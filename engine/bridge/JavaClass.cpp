/*
 * Opens a registered class by name and turns static calls and field reads into records for
 * Bridge::Invoke, which runs the lambda that reaches the implementation.
 */
#include "engine/bridge/JavaClass.h"

#include "engine/bridge/Bridge.h"

namespace Engine {

JavaClass::JavaClass(std::string name) : name_(std::move(name)), impl_(Bridge::FindClass(name_)) {
  if (!impl_) {
    CallRecord r;
    // A failed lookup is logged as a static read of the member "class".
    r.kind = CallRecord::Kind::GetStatic;
    r.className = name_;
    r.member = "class";
    r.error = "java.lang.ClassNotFoundException: " + name_;
    Bridge::Record(r);
    throw JavaException(r.error);
  }
}

JavaValue JavaClass::CallStaticWith(const std::string& method, const JavaArgs& args) const {
  CallRecord r;
  r.kind = CallRecord::Kind::CallStatic;
  r.className = name_;
  r.member = method;
  r.args = args;
  // The lambda may capture by reference because Invoke runs it before returning.
  return Bridge::Invoke(std::move(r),
                        [&]() -> JavaValue { return impl_->CallStatic(name_, method, args); });
}

JavaValue JavaClass::GetStaticValue(const std::string& field) const {
  CallRecord r;
  r.kind = CallRecord::Kind::GetStatic;
  r.className = name_;
  r.member = field;
  return Bridge::Invoke(std::move(r),
                        [&]() -> JavaValue { return impl_->GetStatic(name_, field); });
}

}  // namespace Engine
