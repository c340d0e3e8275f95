#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "engine/input/SdlInputSource.h"

using namespace Engine;

namespace {
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event KeyEvent(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  return e;
}
InputFrame Poll(SdlInputSource& s) {
  InputFrame f;
  s.Poll(f);
  return f;
}
}  // namespace

TEST(SdlInputSource, AClickShorterThanAFrameIsDownForOneFrame) {
  SdlInputSource src;
  src.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  src.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 12, 22));
  EXPECT_TRUE(Poll(src).pointerHeld);
  EXPECT_FALSE(Poll(src).pointerHeld);
}

TEST(SdlInputSource, SyntheticAndOtherButtonEventsAreDropped) {
  SdlInputSource src;
  src.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID));
  src.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(Poll(src).pointerHeld);
  // A touch is the finger; a mouse press during it does not count twice or move it.
  src.HandleEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
  src.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
  src.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 0, 0));
  InputFrame f = Poll(src);
  EXPECT_TRUE(f.pointerHeld);
  EXPECT_EQ(f.pointerPosition, glm::vec2(270, 480));
  // A second finger is ignored; lifting the first releases.
  src.HandleEvent(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2));
  src.HandleEvent(Finger(SDL_FINGERUP, 0.1f, 0.1f, 2));
  EXPECT_TRUE(Poll(src).pointerHeld);
  src.HandleEvent(Finger(SDL_FINGERUP, 0.5f, 0.5f, 1));
  EXPECT_FALSE(Poll(src).pointerHeld);
}

TEST(SdlInputSource, WindowPointsMapToTheLetterboxedViewFromTheBottomLeft) {
  SdlInputSource src;
  // HiDPI x2: a 640x480 window has 1280x960 pixels; the 540x960 view starts 370 px in.
  src.SetViewMapping(2.0f, 1280, 960, 370, 0);
  src.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 185, 0));  // the view's top-left corner
  InputFrame f = Poll(src);
  EXPECT_EQ(f.pointerPosition, glm::vec2(0, 960));
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 320;
  m.motion.y = 480;
  src.HandleEvent(m);
  EXPECT_EQ(Poll(src).pointerPosition, glm::vec2(270, 0));
}

TEST(SdlInputSource, EscapeIsBackAndAQuickKeyTapIsSeen) {
  SdlInputSource src;
  src.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
  src.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
  EXPECT_TRUE(Poll(src).keysHeld.count(Key::Back));
  EXPECT_FALSE(Poll(src).keysHeld.count(Key::Back));
  // A key held over frames is released on the frame after its key-up, not later.
  src.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_F12));
  EXPECT_TRUE(Poll(src).keysHeld.count(Key::F12));
  src.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_F12));
  EXPECT_FALSE(Poll(src).keysHeld.count(Key::F12));
  // The developer console's key.
  src.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKQUOTE));
  EXPECT_TRUE(Poll(src).keysHeld.count(Key::BackQuote));
}

// Every press between two polls counts, the keyboard's repeats of a held key too, so fast or
// held Backspace edits as often as pressed; the held state still shows one down edge.
TEST(SdlInputSource, FastPressesAndRepeatsAreEachCounted) {
  SdlInputSource src;
  for (int i = 0; i < 3; ++i) {
    src.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    src.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_BACKSPACE));
  }
  InputFrame f = Poll(src);
  EXPECT_EQ(std::count(f.keysPressed.begin(), f.keysPressed.end(), Key::Backspace), 3);
  EXPECT_TRUE(Poll(src).keysPressed.empty());

  src.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_UP));
  SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDLK_UP);
  repeat.key.repeat = 1;
  EXPECT_EQ(Poll(src).keysPressed, std::vector<Key>{Key::Up});
  src.HandleEvent(repeat);
  src.HandleEvent(repeat);
  f = Poll(src);
  EXPECT_EQ(f.keysPressed, (std::vector<Key>{Key::Up, Key::Up}));
  EXPECT_TRUE(f.keysHeld.count(Key::Up));
}

TEST(SdlInputSource, AGamePadsAIsAKeyAndBOrBackIsTheBackKey) {
  SdlInputSource src;
  auto pad = [](Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 3;
    e.cbutton.button = button;
    return e;
  };
  src.HandleEvent(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  InputFrame f = Poll(src);
  EXPECT_TRUE(f.keysHeld.count(Key::PadA));
  EXPECT_TRUE(Poll(src).keysHeld.count(Key::PadA)) << "held until released";
  src.HandleEvent(pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  EXPECT_FALSE(Poll(src).keysHeld.count(Key::PadA));

  for (Uint8 back : {Uint8(SDL_CONTROLLER_BUTTON_B), Uint8(SDL_CONTROLLER_BUTTON_BACK)}) {
    src.HandleEvent(pad(SDL_CONTROLLERBUTTONDOWN, back));
    src.HandleEvent(pad(SDL_CONTROLLERBUTTONUP, back));
    EXPECT_TRUE(Poll(src).keysHeld.count(Key::Back)) << "a quick press still shows";
  }
  // Unplugging a pad with A down lets go of it; an unknown pad's removal is harmless.
  src.HandleEvent(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  Poll(src);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 3;
  src.HandleEvent(removed);
  EXPECT_FALSE(Poll(src).keysHeld.count(Key::PadA));
  EXPECT_EQ(src.PadCount(), 0u);
}
