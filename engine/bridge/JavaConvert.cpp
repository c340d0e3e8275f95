/*
 * Holds the conversions that need the complete JavaObject type, which the header only declares,
 * and the shared type mismatch error.
 */
#include "engine/bridge/JavaConvert.h"

#include "engine/bridge/JavaInstance.h"
#include "engine/bridge/JavaObject.h"

namespace Engine::JavaConvert {

JavaValue To(const JavaObject& o) {
  return JavaValue(o.Ref());
}

void ThrowMismatch(const JavaValue& v, const char* wanted, const std::string& what) {
  throw JavaException("java.lang.ClassCastException: " + what + " gave " + JavaTypeName(v) +
                      ", not " + wanted);
}

JavaObject ObjectFrom(const JavaValue& v, const std::string& what) {
  if (auto* r = std::get_if<JavaRef>(&v)) return JavaObject(*r);
  // Java null becomes an empty JavaObject, not an error.
  if (std::holds_alternative<std::monostate>(v)) return JavaObject();
  ThrowMismatch(v, "an object", what);
  // Never reached, since ThrowMismatch always throws.
  return JavaObject();
}

}  // namespace Engine::JavaConvert
