#pragma once
#include <string>

namespace Engine {

// A component that takes messages from the Java side: the bridge finds the scene object by name
// and hands the receiver method's name and the string payload to each of its receivers, on the
// main loop. Return false for a method the receiver does not have.
class BridgeReceiver {
 public:
  virtual ~BridgeReceiver() = default;
  virtual bool ReceiveMessage(const std::string& method, const std::string& payload) = 0;
};

}  // namespace Engine
