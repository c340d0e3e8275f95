/*
 * Answers method calls that arrive by name on intents and URIs, reading or changing plain fields.
 * Setters return the same intent, so a chain of calls keeps filling one object, and a name that no
 * branch knows goes on to JavaInstance::Call. Describe turns the collected state into JSON and
 * leaves out optional parts that are empty.
 */
#include "sim/android/SimIntent.h"

namespace Sim {

using Engine::JavaArgs;
using Engine::JavaValue;
namespace Arg = Engine::JavaArg;

JavaValue SimIntent::Call(const std::string& method, const JavaArgs& args) {
  const char* m = method.c_str();
  // shared_from_this throws unless a shared_ptr already owns this intent, so one that gets setter
  // calls must not live on the stack.
  auto self = [this]() -> JavaValue { return Engine::JavaRef(shared_from_this()); };
  if (method == "setAction") {
    intent.action = Arg::String(args, 0, m);
    return self();
  }
  if (method == "setData") {
    // An object of another class casts to null, which clears the data instead of keeping the old
    // value.
    auto uri = std::dynamic_pointer_cast<SimUri>(Arg::Object(args, 0, m));
    intent.data = uri ? uri->Text() : std::string();
    return self();
  }
  if (method == "setType") {
    intent.type = Arg::String(args, 0, m);
    return self();
  }
  if (method == "setPackage") {
    intent.package = Arg::String(args, 0, m);
    return self();
  }
  if (method == "putExtra") {
    Arg::Expect(args, 2, m);
    intent.extras[Arg::String(args, 0, m)] = Arg::String(args, 1, m);
    return self();
  }
  if (method == "addFlags") {
    // Flags combine by OR: adding 1 and then 4 gives 5, and adding 4 again leaves 5.
    intent.flags |= Arg::Int(args, 0, m);
    return self();
  }
  if (method == "getAction") return intent.action;
  // Empty text counts as not set and gives a default JavaValue, unlike getAction, which returns
  // its text even when empty.
  if (method == "getDataString") return intent.data.empty() ? JavaValue() : JavaValue(intent.data);
  if (method == "getPackage")
    return intent.package.empty() ? JavaValue() : JavaValue(intent.package);
  if (method == "getType") return intent.type.empty() ? JavaValue() : JavaValue(intent.type);
  return JavaInstance::Call(method, args);
}

nlohmann::json SimIntent::Describe() const {
  nlohmann::json j = {{"action", intent.action}};
  if (!intent.data.empty()) j["data"] = intent.data;
  if (!intent.type.empty()) j["type"] = intent.type;
  if (!intent.package.empty()) j["package"] = intent.package;
  if (!intent.extras.empty()) j["extras"] = intent.extras;
  if (chooserTarget) j["target"] = chooserTarget->Describe();
  return j;
}

JavaValue SimUri::Call(const std::string& method, const JavaArgs& args) {
  if (method == "toString") return text_;
  if (method == "getScheme") {
    auto colon = text_.find(':');
    return colon == std::string::npos ? JavaValue() : JavaValue(text_.substr(0, colon));
  }
  return JavaInstance::Call(method, args);
}

}  // namespace Sim
