/*
 * Plays back a queue of prepared input frames, one per poll. The builder calls append frames that
 * start from the last queued one, so pointer position and held state carry through a chain of
 * calls. Keys, typed text and scroll belong to a single frame. Once the queue runs dry, the last
 * pointer state keeps being reported.
 */
#include "engine/input/ScriptedInput.h"

namespace Engine {

void ScriptedInput::Poll(InputFrame& frame) {
  if (!queue_.empty()) {
    last_ = queue_.front();
    queue_.pop_front();
    // The frame is copied out before the clearing below, so this poll still reports the keys, text
    // and scroll that later polls must not repeat.
    frame = last_;
    // One-shot parts are reported once.
    last_.keysHeld.clear();
    last_.keysPressed.clear();
    last_.textTyped.clear();
    last_.scrollDelta = glm::vec2(0);
    return;
  }
  frame = last_;
}

InputFrame& ScriptedInput::Tail() {
  return queue_.empty() ? last_ : queue_.back();
}

InputFrame ScriptedInput::Next() {
  InputFrame f = Tail();
  f.keysHeld.clear();
  f.keysPressed.clear();
  f.textTyped.clear();
  f.scrollDelta = glm::vec2(0);
  return f;
}

ScriptedInput& ScriptedInput::Press(const glm::vec2& point) {
  InputFrame f = Next();
  f.pointerHeld = true;
  f.pointerPosition = point;
  queue_.push_back(std::move(f));
  return *this;
}

ScriptedInput& ScriptedInput::Hold(int frames) {
  // Next() runs anew for each push and continues from the frame just added; a count of zero or
  // less queues nothing.
  for (int i = 0; i < frames; ++i) queue_.push_back(Next());
  return *this;
}

ScriptedInput& ScriptedInput::Move(const glm::vec2& point, int frames) {
  if (frames < 1) frames = 1;
  // Read once before the loop, because each push changes what Tail() returns.
  const glm::vec2 from = Tail().pointerPosition;
  // Counting from 1 makes the last frame land on the point: from x 0 to 10 in 4 frames gives 2.5,
  // 5, 7.5 and 10.
  for (int i = 1; i <= frames; ++i) {
    InputFrame f = Next();
    f.pointerPosition =
        from + (point - from) * (static_cast<float>(i) / static_cast<float>(frames));
    queue_.push_back(std::move(f));
  }
  return *this;
}

ScriptedInput& ScriptedInput::Release() {
  InputFrame f = Next();
  f.pointerHeld = false;
  queue_.push_back(std::move(f));
  return *this;
}

ScriptedInput& ScriptedInput::Tap(const glm::vec2& point) {
  return Press(point).Release();
}

ScriptedInput& ScriptedInput::PressKey(Key key) {
  return PressKeyTimes(key, 1);
}

ScriptedInput& ScriptedInput::PressKeyTimes(Key key, int times) {
  InputFrame f = Next();
  // Two such calls in a row for the same key leave it held across both frames, so Input sees one
  // down edge; a Hold() between them gives two.
  f.keysHeld.insert(key);
  for (int i = 0; i < times; ++i) f.keysPressed.push_back(key);
  queue_.push_back(std::move(f));
  return *this;
}

ScriptedInput& ScriptedInput::HoldKey(Key key, int frames) {
  for (int i = 0; i < frames; ++i) {
    InputFrame f = Next();
    f.keysHeld.insert(key);
    // Later frames report the key as held without counting another press.
    if (i == 0) f.keysPressed.push_back(key);
    queue_.push_back(std::move(f));
  }
  return *this;
}

ScriptedInput& ScriptedInput::Type(const std::string& utf8) {
  InputFrame f = Next();
  f.textTyped = utf8;
  queue_.push_back(std::move(f));
  return *this;
}

ScriptedInput& ScriptedInput::Scroll(const glm::vec2& delta) {
  InputFrame f = Next();
  f.scrollDelta = delta;
  queue_.push_back(std::move(f));
  return *this;
}

void ScriptedInput::Clear() {
  queue_.clear();
  // Resetting this too lifts the pointer and returns it to the origin; otherwise the next poll
  // would repeat the old state.
  last_ = InputFrame{};
}

}  // namespace Engine
