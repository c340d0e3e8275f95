#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineLoop.h"

namespace Sim {

// The stand-in phone's own clock of pending answers: work due after some seconds of real time
// (the SDK keeps answering while the game is paused), run at the start of a frame on the main
// loop, in due order.
class SimScheduler : public Engine::Subsystem {
 public:
  static SimScheduler& Get();
  // Joins the engine loop's frame (idempotent).
  void Attach();
  // Negative seconds: never (the work is dropped).
  void After(double seconds, std::function<void()> fn);
  void Clear();
  size_t Pending() const { return items_.size(); }

  void OnBeginFrame() override;

 private:
  struct Item {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Item> items_;
  uint64_t nextSeq_ = 0;
  bool attached_ = false;
};

}  // namespace Sim
