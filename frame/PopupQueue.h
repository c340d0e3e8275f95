#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace Lumora {

// Work (normally opening a popup) run one command at a time, each only while no popup shows and
// after its own delay counted from the moment the queue became free.
class PopupQueue {
 public:
  struct Command {
    float delay = 0;  // game seconds
    std::function<void()> func;
  };
  static std::vector<Command> commands;

  // Appends a command; the first use creates the hidden "PopupQueue" runner object.
  static void Add(float delay, std::function<void()> func);
  static void Clear();

  // Runs the queue each frame.
  class Runner : public Engine::Component {
   public:
    float counter = 0;
    void OnFrame() override;
  };

 private:
  static void EnsureRunner();
};

}  // namespace Lumora
