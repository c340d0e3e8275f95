#include "frame/ui/SequentialAnimation.h"

namespace Lumora {

void SequentialAnimation::OnCreate() {
  if (!target) target = GetComponent<Engine::Animation>();
}

void SequentialAnimation::OnFrame() {
  if (!target || target->IsPlaying() || animations.empty()) return;
  // The index moves before playing: the first clip played is the list's second.
  currIndex = (currIndex + 1) % static_cast<int>(animations.size());
  if (currIndex < 0) currIndex = 0;
  // The clip player switches clips at once; it has no cross-fade.
  target->Play(animations[static_cast<size_t>(currIndex)].name);
  currState = target->CurrentClip();
}

}  // namespace Lumora
