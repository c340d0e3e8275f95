/*
 * Passes the race's sounds and vibrations on to the shared services. A null clip is silently
 * skipped, so callers need not check for one.
 */
#include "game/race/RaceFeedback.h"

#include "engine/core/ProcessReset.h"
#include "frame/AudioManager.h"
#include "frame/Vibration.h"

namespace Zel {

void RaceFeedback::Play(const std::shared_ptr<Engine::AudioClip>& clip) {
  if (clip) Lumora::AudioManager::PlaySound(clip);
}

void RaceFeedback::Vibrate(int ms) {
  // Requests of zero or less are dropped before they are recorded, so they do not raise the count.
  if (ms <= 0) return;
  lastVibration = ms;
  ++vibrationCount;
  // An installed handler replaces the device vibration; the two never both run.
  if (vibrationHandler)
    vibrationHandler(ms);
  else
    Lumora::Vibration::Vibrate(ms);
}

namespace {
// Nothing vibrates until the program says how.
void ResetRaceFeedback() {
  RaceFeedback::vibrationHandler = nullptr;
  RaceFeedback::vibrationCount = 0;
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Process, "race-feedback",
                                  ResetRaceFeedback);
}  // namespace

}  // namespace Zel
