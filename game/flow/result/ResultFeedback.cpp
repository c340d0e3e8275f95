/*
 * Passes result sounds and vibrations on to the race feedback, telling the optional listener about
 * a clip first.
 */
#include "game/flow/result/ResultFeedback.h"

#include "engine/core/ProcessReset.h"
#include "game/race/RaceFeedback.h"

namespace Zel {

void ResultFeedback::Play(const Clip& clip) {
  if (onSound) onSound(clip);
  RaceFeedback::Play(clip);
}

void ResultFeedback::Vibrate(int ms) {
  RaceFeedback::Vibrate(ms);
}

namespace {
// Silent until the program gives its audio.
void ResetResultFeedback() {
  ResultFeedback::onSound = nullptr;
}
// Registers the reset at static initialization, so a process reset drops the listener and whatever
// it captured.
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Process, "result-feedback",
                                  ResetResultFeedback);
}  // namespace

}  // namespace Zel
