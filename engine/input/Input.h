#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {

// Keys the game and the developer tools read. Escape is the device back key.
enum class Key {
  Back,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Space,
  Enter,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Other,
  BackQuote,  // the developer console's key
  PadA,       // a game-pad's A (south) button: the finger in a race
};

// What a source reports once per frame.
struct InputFrame {
  bool pointerHeld = false;      // the finger (left mouse button or a touch) is down
  glm::vec2 pointerPosition{0};  // screen pixels, origin bottom left
  glm::vec2 scrollDelta{0};
  std::set<Key> keysHeld;
  // Every key press of this frame in order, the keyboard's own repeats of a held key included,
  // so editing keys typed faster than the frame rate are each counted.
  std::vector<Key> keysPressed;
  std::string textTyped;  // UTF-8 typed this frame (input fields)
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Called at the start of each frame; fills the current state.
  virtual void Poll(InputFrame& frame) = 0;
};

// The primary pointer and the keys, as every component reads them. Down and up are edges of
// this frame, computed from the held state of this frame and the one before.
class Input {
 public:
  static bool GetPointerDown() { return cur_.pointerHeld && !prev_.pointerHeld; }
  static bool GetPointer() { return cur_.pointerHeld; }
  static bool GetPointerUp() { return !cur_.pointerHeld && prev_.pointerHeld; }
  static glm::vec2 PointerPosition() { return cur_.pointerPosition; }
  static glm::vec2 PointerDelta() { return cur_.pointerPosition - prev_.pointerPosition; }
  static glm::vec2 ScrollDelta() { return cur_.scrollDelta; }
  static bool GetKeyDown(Key k) { return cur_.keysHeld.count(k) && !prev_.keysHeld.count(k); }
  static bool GetKey(Key k) { return cur_.keysHeld.count(k) > 0; }
  static bool GetKeyUp(Key k) { return !cur_.keysHeld.count(k) && prev_.keysHeld.count(k); }
  static bool GetBackKeyDown() { return GetKeyDown(Key::Back); }
  // Presses of a key this frame, repeats included (text editing); at least 1 on its down edge.
  static int KeyPresses(Key k) {
    int n = 0;
    for (Key p : cur_.keysPressed) n += p == k;
    return n > 0 ? n : GetKeyDown(k) ? 1 : 0;
  }
  static const std::string& TextTyped() { return cur_.textTyped; }

  // The installed source (the window, a scripted source, or none for silence).
  static void SetSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
  static InputSource* Source() { return source_.get(); }
  // Called by the input subsystem at the start of each frame.
  static void Update() {
    prev_ = cur_;
    InputFrame next;
    next.pointerPosition = cur_.pointerPosition;
    if (source_) source_->Poll(next);
    cur_ = next;
    if (onPolled) onPolled(cur_);
  }
  // Sees every frame's input once it is read (race recordings).
  static inline std::function<void(const InputFrame&)> onPolled;

  static void Reset() {
    prev_ = cur_ = InputFrame{};
    source_.reset();
  }

 private:
  static inline InputFrame prev_;
  static inline InputFrame cur_;
  static inline std::shared_ptr<InputSource> source_;
};

}  // namespace Engine
