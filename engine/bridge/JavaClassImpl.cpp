/*
 * Supplies the defaults for members an implementation doesn't override: each throws the matching
 * Java error, with the signature for calls, so an unsupported call fails visibly.
 */
#include "engine/bridge/JavaClassImpl.h"

namespace Engine {

JavaValue JavaClassImpl::CallStatic(const std::string& className, const std::string& method,
                                    const JavaArgs& args) {
  throw JavaException("java.lang.NoSuchMethodError: static " + className + "." + method +
                      JavaSignature(args));
}

JavaValue JavaClassImpl::GetStatic(const std::string& className, const std::string& field) {
  throw JavaException("java.lang.NoSuchFieldError: static " + className + "." + field);
}

// "<init>" is the JVM's own name for a constructor.
JavaRef JavaClassImpl::New(const std::string& className, const JavaArgs& args) {
  throw JavaException("java.lang.NoSuchMethodError: " + className + ".<init>" +
                      JavaSignature(args));
}

}  // namespace Engine
