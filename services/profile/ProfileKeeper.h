#pragma once
#include "engine/core/Component.h"

namespace Infrastructure {

// Saves the profile when the application is paused (focus lost, minimised) and when it quits.
// Lives on the hidden "Profile" object, kept across scene loads.
class ProfileKeeper : public Engine::Component {
 public:
  // Creates the "Profile" object with its keeper (once; later calls return the same one).
  static ProfileKeeper* Create();

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace Infrastructure
