#pragma once
#include <deque>

#include "engine/input/Input.h"

namespace Engine {

// An input source for tests and drivers: each call queues what the next frames report, one queued
// state per frame, so a press followed at once by a release still shows as a down edge and then
// an up edge. When the queue is empty the last state holds (keys and typed text do not repeat).
class ScriptedInput : public InputSource {
 public:
  void Poll(InputFrame& frame) override;

  // Finger down at a screen point (pixels, origin bottom left).
  ScriptedInput& Press(const glm::vec2& point);
  // Keep the current state for this many frames.
  ScriptedInput& Hold(int frames = 1);
  // Move the finger (held or not) to a point, optionally over several frames in even steps.
  ScriptedInput& Move(const glm::vec2& point, int frames = 1);
  ScriptedInput& Release();
  // Press and release one frame later.
  ScriptedInput& Tap(const glm::vec2& point);
  // A key held for one frame (Back is the device back key).
  ScriptedInput& PressKey(Key key);
  // One frame in which the key was pressed this many times (fast typing, the keyboard's repeat).
  ScriptedInput& PressKeyTimes(Key key, int times);
  // A key held down for this many frames, pressed on the first of them.
  ScriptedInput& HoldKey(Key key, int frames);
  ScriptedInput& Back() { return PressKey(Key::Back); }
  ScriptedInput& Type(const std::string& utf8);
  ScriptedInput& Scroll(const glm::vec2& delta);

  // Frames still queued.
  size_t Pending() const { return queue_.size(); }
  void Clear();

 private:
  InputFrame& Tail();  // the state the next queued step starts from
  InputFrame Next();   // a new queued frame continuing from the tail, without one-shot parts

  std::deque<InputFrame> queue_;
  InputFrame last_;
};

}  // namespace Engine
