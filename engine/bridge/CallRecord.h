#pragma once
#include <string>

#include "engine/bridge/JavaValue.h"

namespace Engine {

// One crossing of the bridge, as the call log and the listeners see it.
struct CallRecord {
  enum class Kind { CallStatic, GetStatic, New, Call, Get, Message };
  Kind kind = Kind::Call;
  std::string className;  // for messages: the receiving scene object's name
  std::string member;     // method or field; for messages the receiver method
  JavaArgs args;          // for messages: the payload as one String
  JavaValue result;
  std::string error;  // the Java side's exception text, or why a message was not delivered
  uint64_t objectId = 0;

  static const char* KindName(Kind k);
};

}  // namespace Engine
