/*
 * Turns handle operations (create, call, read a field) into bridge invocations. Each fills a
 * CallRecord and passes it to Bridge::Invoke with a lambda that does the work on the Java
 * instance. The typed templates in the header convert arguments before these methods and results
 * after them.
 */
#include "engine/bridge/JavaObject.h"

#include "engine/bridge/Bridge.h"
#include "engine/bridge/JavaInstance.h"

namespace Engine {

JavaObject JavaObject::NewWith(const std::string& className, const JavaArgs& args) {
  CallRecord r;
  r.kind = CallRecord::Kind::New;
  r.className = className;
  r.member = "<init>";
  r.args = args;
  JavaValue v = Bridge::Invoke(std::move(r), [&]() -> JavaValue {
    auto impl = Bridge::FindClass(className);
    if (!impl) throw JavaException("java.lang.ClassNotFoundException: " + className);
    JavaRef made = impl->New(className, args);
    if (!made) throw JavaException("java.lang.InstantiationException: " + className);
    return made;
  });
  // std::get throws std::bad_variant_access if the returned value holds anything but a JavaRef.
  return JavaObject(std::get<JavaRef>(v));
}

JavaValue JavaObject::CallWith(const std::string& method, const JavaArgs& args) const {
  CallRecord r;
  r.kind = CallRecord::Kind::Call;
  r.className = ClassName();
  r.member = method;
  r.args = args;
  r.objectId = ref_ ? ref_->Id() : 0;
  return Bridge::Invoke(std::move(r), [&]() -> JavaValue {
    // Tested inside the lambda, so a call on an empty handle still reaches the bridge with its
    // record: object id 0 and an empty class name.
    if (!ref_) throw JavaException("java.lang.NullPointerException: " + method + " on null");
    return ref_->Call(method, args);
  });
}

JavaValue JavaObject::GetValue(const std::string& field) const {
  CallRecord r;
  r.kind = CallRecord::Kind::Get;
  r.className = ClassName();
  r.member = field;
  r.objectId = ref_ ? ref_->Id() : 0;
  return Bridge::Invoke(std::move(r), [&]() -> JavaValue {
    if (!ref_) throw JavaException("java.lang.NullPointerException: " + field + " of null");
    return ref_->Get(field);
  });
}

std::string JavaObject::ClassName() const {
  return ref_ ? ref_->ClassName() : std::string();
}

}  // namespace Engine
