#pragma once

namespace Engine {

// Work that only shapes what is drawn (leg and bone poses, runner labels, progress marks, camera
// easing) can be left out when nothing draws: headless races then spend their time on the
// simulation. Nothing the physics or the game rules read may depend on it.
class PictureWork {
 public:
  // True while the current renderer draws pixels, or while a test asks for the pictures' state.
  static bool Wanted();
  // Tests that read layouts headless (label fades, progress marks) turn this on.
  static void Force(bool on);
  static bool Forced();
};

}  // namespace Engine
