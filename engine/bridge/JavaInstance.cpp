/*
 * Gives each Java object its id and throws the Java error for methods and fields a subclass
 * doesn't handle.
 */
#include "engine/bridge/JavaInstance.h"

#include <atomic>

namespace Engine {

namespace {
// Atomic, so objects made on several threads get different ids.
std::atomic<uint64_t> nextId{1};
}

JavaInstance::JavaInstance() : id_(nextId.fetch_add(1)) {}

JavaValue JavaInstance::Call(const std::string& method, const JavaArgs& args) {
  throw JavaException("java.lang.NoSuchMethodError: " + ClassName() + "." + method +
                      JavaSignature(args));
}

JavaValue JavaInstance::Get(const std::string& field) {
  throw JavaException("java.lang.NoSuchFieldError: " + ClassName() + "." + field);
}

}  // namespace Engine
