#pragma once

namespace Zel {

// What the factory needs of a runner it creates: to mark it as a computer runner or not.
class IRunner {
 public:
  virtual ~IRunner() = default;
  virtual void SetIsBot(bool isBot) = 0;
};

}  // namespace Zel
