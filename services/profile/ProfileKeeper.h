#pragma once
#include "engine/core/Component.h"

namespace Infrastructure {

// Saves the profile at the end of every frame in which it changed (a level result, a purchase, a
// reward), and when the application is paused (focus lost, minimised) or quits; those two wait
// until the local copy is on disk. Lives on the hidden "Profile" object, kept across scene loads.
class ProfileKeeper : public Engine::Component {
 public:
  // Creates the "Profile" object with its keeper (once; later calls return the same one).
  static ProfileKeeper* Create();

  void OnLateFrame() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace Infrastructure
