#pragma once
#include <map>
#include <set>
#include <vector>

#include "engine/input/Input.h"

union SDL_Event;

namespace Engine {

// The window's input: the left mouse button or one touch is the finger, Escape is the back key.
// Game-pads (SDL's game controller mapping, plugged in at any time) add their A button as a key
// and B or Back as the back key.
// The window hands every SDL event to HandleEvent; Poll reports the state once per frame. Mouse
// events that SDL synthesises from touches (and touches from the mouse) are dropped, so a finger
// never counts twice.
class SdlInputSource : public InputSource {
 public:
  SdlInputSource();
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;
  void Poll(InputFrame& frame) override;
  // Returns true when the event was input.
  bool HandleEvent(const SDL_Event& e);

  // Where the game view sits in the window: window-to-pixel scale (HiDPI), the drawable height
  // and the letterboxed viewport in drawable pixels.
  void SetViewMapping(float pixelScale, int drawableWidth, int drawableHeight, int viewX,
                      int viewY);

  static Key MapKey(int sdlKeycode);
  static Key MapPadButton(int sdlControllerButton);
  size_t PadCount() const { return pads_.size(); }

 private:
  glm::vec2 ToScreen(float windowX, float windowY) const;
  void PointerDown(const glm::vec2& p);
  void PointerUp(const glm::vec2& p);
  void KeyDown(Key k);
  void KeyUp(Key k);

  float pixelScale_ = 1;
  int drawableWidth_ = 540;
  int drawableHeight_ = 960;
  int viewX_ = 0;
  int viewY_ = 0;
  bool held_ = false;
  bool downSincePoll_ = false;
  bool releaseAfterPoll_ = false;
  long long fingerId_ = -1;  // the touch that is the finger, -1 when the mouse is
  glm::vec2 position_{0};
  glm::vec2 scroll_{0};
  std::set<Key> keysHeld_;
  std::set<Key> keysPressedSincePoll_;
  std::set<Key> keysTapped_;      // pressed and released between two polls
  std::vector<Key> keysPressed_;  // every press since the last poll, repeats included
  std::string text_;
  bool padsReady_ = false;
  std::map<int, void*> pads_;  // open game-pads by joystick instance id
};

}  // namespace Engine
