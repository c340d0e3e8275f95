#pragma once
#include <memory>
#include <set>
#include <string>

#include "engine/core/EngineLoop.h"
#include "engine/input/Input.h"

namespace Engine::UiTest {

// A pointer the test moves by hand; what it holds is what the next frame reads.
struct TestPointer : InputSource {
  bool held = false;
  glm::vec2 position{0};
  std::string text;    // typed during the next frame only
  std::set<Key> keys;  // held during the next frame only
  void Poll(InputFrame& f) override {
    f.pointerHeld = held;
    f.pointerPosition = position;
    f.textTyped = text;
    f.keysHeld = keys;
    text.clear();
    keys.clear();
  }
};

// Reads the installed input at the start of each frame, as the input subsystem does.
struct InputPump : Subsystem {
  void OnBeginFrame() override { Input::Update(); }
};

// Installs a test pointer and the pump for the life of a test.
struct PointerDriver {
  std::shared_ptr<TestPointer> pointer = std::make_shared<TestPointer>();
  InputPump pump;
  PointerDriver() {
    Input::SetSource(pointer);
    EngineLoop::Get().AddSubsystem(&pump);
  }
  ~PointerDriver() { EngineLoop::Get().RemoveSubsystem(&pump); }

  void Frame() { EngineLoop::Get().RunFrames(1); }
  void Press(glm::vec2 p) {
    pointer->position = p;
    pointer->held = true;
    Frame();
  }
  void MoveTo(glm::vec2 p, int steps = 1) {
    glm::vec2 from = pointer->position;
    for (int i = 1; i <= steps; ++i) {
      pointer->position = from + (p - from) * (float(i) / steps);
      Frame();
    }
  }
  void Release() {
    pointer->held = false;
    Frame();
  }
  void Tap(glm::vec2 p) {
    Press(p);
    Release();
  }
};

}  // namespace Engine::UiTest
