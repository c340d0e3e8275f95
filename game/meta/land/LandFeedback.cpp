#include "game/meta/land/LandFeedback.h"

#include "engine/core/ProcessReset.h"
#include "game/race/RaceFeedback.h"

namespace Zel {

void LandFeedback::Play(const Clip& clip) {
  if (onSound) onSound(clip);
  if (clip) RaceFeedback::Play(clip);
}

void LandFeedback::Vibrate(int ms) {
  if (onVibrate) onVibrate(ms);
  RaceFeedback::Vibrate(ms);
}

namespace {
// Silent and still until the program gives its audio and vibration.
void ResetLandFeedback() {
  LandFeedback::onSound = nullptr;
  LandFeedback::onVibrate = nullptr;
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Process, "land-feedback",
                                  ResetLandFeedback);
}  // namespace

}  // namespace Zel
