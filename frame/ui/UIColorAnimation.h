#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "frame/Base.h"
#include "frame/ui/Gradient.h"

namespace Lumora {

// Colours a UI graphic from a gradient over time: once, looping or back and forth, on game time.
class UIColorAnimation : public Base {
 public:
  enum class CopyMode { All = 0, RGB = 1, A = 2 };
  enum class WrapMode { PingPong = 0, Loop = 1, Once = 2 };

  Engine::Ref<Engine::UI::Graphic> graphic;  // the own graphic when not set
  Gradient gradient;
  CopyMode copyMode = CopyMode::All;
  WrapMode wrapMode = WrapMode::PingPong;
  float speed = 1;
  float length = 1;
  bool randomTime = true;  // start at a random point, so neighbours do not blink in step
  float time = 0;
  float timeAdvance = 1;  // 1 or -1: the ping-pong's way
  ZEL_FIELDS(Base, graphic, gradient, copyMode, wrapMode, speed, length, randomTime, time)

  // Moves time on by dt (as a frame does) and colours the graphic.
  void Step(float dt);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace Lumora
