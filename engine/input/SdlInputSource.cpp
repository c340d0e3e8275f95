/*
 * Collects SDL events into a running input state and hands it over once per frame. HandleEvent
 * sorts mouse, touch, keyboard and game-pad events into pointer and key changes, and Poll copies
 * the result out and clears what belongs to one frame. Presses that begin and end between two
 * polls are kept long enough to be reported once. Pointer positions depend on the mapping given to
 * SetViewMapping, which must be current when an event arrives, since positions are converted then
 * and not at the poll.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

namespace Engine {

SdlInputSource::SdlInputSource() {
  // One path per device: no synthetic mouse events from touches and no touches from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Game-pads plugged in now arrive as "added" events too, so hot-plug has one path.
  padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlInputSource::~SdlInputSource() {
  // The pads must be closed while the game-pad subsystem is still running, hence before the quit
  // below.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  pads_.clear();
  if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// B and the pad's back button act as the device back key; the rest become Other, which HandleEvent
// drops for pads.
Key SdlInputSource::MapPadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Back;
    default:
      return Key::Other;
  }
}

// Records a fresh press three ways: in order for counting, as held, and as begun since the last
// poll, which KeyUp needs to recognise a short tap.
void SdlInputSource::KeyDown(Key k) {
  keysPressed_.push_back(k);
  keysHeld_.insert(k);
  keysPressedSincePoll_.insert(k);
}

void SdlInputSource::KeyUp(Key k) {
  // An up for a key that is not held does nothing, since erase returns 0. A key pressed and
  // released between two polls moves to the tapped set, which the next Poll reports as held for
  // one frame.
  if (keysHeld_.erase(k) && keysPressedSincePoll_.count(k)) keysTapped_.insert(k);
}

void SdlInputSource::SetViewMapping(float pixelScale, int drawableWidth, int drawableHeight,
                                    int viewX, int viewY) {
  // A scale of zero or less falls back to 1, because the touch code divides by it.
  pixelScale_ = pixelScale > 0 ? pixelScale : 1;
  drawableWidth_ = drawableWidth;
  drawableHeight_ = drawableHeight;
  viewX_ = viewX;
  viewY_ = viewY;
}

// Scales window units to pixels, flips y so it grows upwards, then subtracts the view's corner.
// With scale 2, drawable height 1200 and view corner (0, 100), window point (30, 50) becomes (60,
// 1100) and then (60, 1000).
glm::vec2 SdlInputSource::ToScreen(float windowX, float windowY) const {
  const float px = windowX * pixelScale_;
  const float py = static_cast<float>(drawableHeight_) - windowY * pixelScale_;
  return {px - static_cast<float>(viewX_), py - static_cast<float>(viewY_)};
}

void SdlInputSource::PointerDown(const glm::vec2& p) {
  position_ = p;
  // A down while the pointer is already held starts no new press.
  if (!held_) downSincePoll_ = true;
  held_ = true;
  // Pressing again before the poll cancels the pending release, so down, up, down within one frame
  // reads as one continuous hold.
  releaseAfterPoll_ = false;
}

void SdlInputSource::PointerUp(const glm::vec2& p) {
  position_ = p;
  // A click shorter than a frame still shows as down for one frame.
  if (downSincePoll_)
    releaseAfterPoll_ = true;
  else
    held_ = false;
}

// Takes SDL key codes, which follow the keyboard layout. Unlisted keys all become Other and so
// share one entry in the held set.
Key SdlInputSource::MapKey(int k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_F1:
      return Key::F1;
    case SDLK_F2:
      return Key::F2;
    case SDLK_F3:
      return Key::F3;
    case SDLK_F4:
      return Key::F4;
    case SDLK_F5:
      return Key::F5;
    case SDLK_F6:
      return Key::F6;
    case SDLK_F7:
      return Key::F7;
    case SDLK_F8:
      return Key::F8;
    case SDLK_F9:
      return Key::F9;
    case SDLK_F10:
      return Key::F10;
    case SDLK_F11:
      return Key::F11;
    case SDLK_F12:
      return Key::F12;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_BACKQUOTE:
      return Key::BackQuote;
    default:
      return Key::Other;
  }
}

// Returns true for the event types handled here, even when the event itself is ignored, and false
// for other types.
bool SdlInputSource::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      // While a finger is tracked it owns the pointer, so mouse buttons and motion are ignored.
      if (fingerId_ >= 0) return true;
      PointerDown(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      if (fingerId_ >= 0) return true;
      PointerUp(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerId_ >= 0) return true;
      position_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // Added up, because several wheel events can arrive before one poll.
      scroll_ += glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      // SDL reports touches as fractions of the window, so they are first turned into window
      // units. A drawable 2000 wide at scale 2 is 1000 units; a touch at 0.25 is 250 units, which
      // ToScreen makes pixel 500 before the view offset.
      const float winW = static_cast<float>(drawableWidth_) / pixelScale_;
      const float winH = static_cast<float>(drawableHeight_) / pixelScale_;
      const glm::vec2 p = ToScreen(e.tfinger.x * winW, e.tfinger.y * winH);
      const long long id = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (fingerId_ >= 0 || held_) return true;  // only the first touch is the finger
        fingerId_ = id;
        PointerDown(p);
      } else if (id == fingerId_) {
        if (e.type == SDL_FINGERUP) {
          PointerUp(p);
          fingerId_ = -1;
        } else {
          position_ = p;
        }
      }
      return true;
    }
    case SDL_KEYDOWN: {
      const Key k = MapKey(e.key.keysym.sym);
      // A repeat adds to the ordered presses but leaves the held and since-poll sets alone, so a
      // key held over many frames is not taken for a new tap when released.
      if (e.key.repeat) {
        keysPressed_.push_back(k);
        return true;
      }
      KeyDown(k);
      return true;
    }
    case SDL_KEYUP:
      KeyUp(MapKey(e.key.keysym.sym));
      return true;
    case SDL_TEXTINPUT:
      text_ += e.text.text;
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added pad the event carries a device index, for a removed one an instance id;
      // storing pads by instance id lets the removal find them.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        pads_.erase(it);
      }
      // A pad pulled out with a button down lets go of it.
      KeyUp(Key::PadA);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const Key k = MapPadButton(e.cbutton.button);
      // Unmapped pad buttons leave no trace, unlike unmapped keyboard keys, which are reported as
      // Other.
      if (k == Key::Other) return true;
      if (e.type == SDL_CONTROLLERBUTTONDOWN)
        KeyDown(k);
      else
        KeyUp(k);
      return true;
    }
    default:
      return false;
  }
}

// Held keys, pointer position and an ongoing hold survive the poll; presses, text, scroll and the
// tap records start empty for the next frame.
void SdlInputSource::Poll(InputFrame& frame) {
  frame.pointerHeld = held_;
  frame.pointerPosition = position_;
  frame.scrollDelta = scroll_;
  frame.keysHeld = keysHeld_;
  // A key released before this poll still counts as held this frame if it was pressed after the
  // last one; otherwise its press would never be seen.
  for (Key k : keysTapped_) frame.keysHeld.insert(k);
  frame.keysPressed = std::move(keysPressed_);
  // A moved-from container has no guaranteed content, so it is cleared explicitly, as is the text
  // below.
  keysPressed_.clear();
  frame.textTyped = std::move(text_);
  text_.clear();
  scroll_ = glm::vec2(0);
  keysTapped_.clear();
  keysPressedSincePoll_.clear();
  // From here on an up counts as the end of a press already reported, and PointerUp can release at
  // once.
  downSincePoll_ = false;
  // This frame has already reported the pointer as down, so the delayed release takes effect now
  // and the next poll shows the up edge, unless a new press comes first.
  if (releaseAfterPoll_) {
    releaseAfterPoll_ = false;
    held_ = false;
  }
}

}  // namespace Engine
