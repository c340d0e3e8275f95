#pragma once
#include "engine/core/EngineLoop.h"

namespace Engine {

// Reads the installed input source at the start of every frame.
class InputSubsystem : public Subsystem {
 public:
  void OnBeginFrame() override;
};

}  // namespace Engine
