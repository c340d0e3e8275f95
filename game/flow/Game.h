#pragma once
#include "engine/core/Object.h"
#include "frame/GameManager.h"

namespace Zel {

// The game's own game manager, one per run, on the boot scene. Once the boot loader has
// finished it keeps its scene object across scene changes, starts the scene-pack download for
// players past the bundle level, and opens the main screen.
class Game : public Lumora::GameManager {
 public:
  static inline Engine::Ref<Game> Instance;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnLoadCompleted();
  uint64_t loadCompleted_ = 0;
};

}  // namespace Zel
