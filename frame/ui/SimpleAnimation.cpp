/*
 * Plays clips on an animation player from a list of records, chosen by id or drawn from a group.
 * On creation, clips the player lacks are loaded and added; both selection paths then go through
 * Play, which records the current id, clip and remaining time. The frame step counts that time
 * down, and random draws consult it to decide whether a running clip may be replaced.
 */
#include "frame/ui/SimpleAnimation.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "frame/CommonEx.h"

namespace Lumora {

void SimpleAnimation::OnCreate() {
  if (!target) target = GetComponent<Engine::Animation>();
  if (!target) return;
  groups.reserve(32);
  for (const AnimationData& a : animations) {
    if (a.clip.empty() || FindClip(a.name)) continue;
    if (auto clip = Engine::AssetStore::Load<Engine::AnimationClip>(a.clip)) target->AddClip(clip);
  }
}

const Engine::AnimationClip* SimpleAnimation::FindClip(const std::string& name) {
  if (!target) return nullptr;
  for (const auto& c : target->Clips())
    if (c->name == name) return c.get();
  return nullptr;
}

SimpleAnimation::ClipState SimpleAnimation::Play(const AnimationData& data) {
  CurrentId = data.id;
  if (!target || !target->Play(data.name)) {
    CurrentState = nullptr;
    // A time of -1 counts as finished, so a failed play does not block a later DiscardNext draw.
    animLength = -1;
    return nullptr;
  }
  CurrentState = target->CurrentClip();
  animLength = CurrentState ? CurrentState->length : -1;
  return CurrentState;
}

SimpleAnimation::ClipState SimpleAnimation::PlayById(int id, bool justOnce) {
  if (justOnce && id == CurrentId) return CurrentState;
  for (const AnimationData& a : animations) {
    if (a.id != id) continue;
    // Forgetting the group makes the next random draw rebuild its list from the records.
    lastGroup = -1;
    return Play(a);
  }
  return nullptr;
}

SimpleAnimation::ClipState SimpleAnimation::PlayRandom(int group, Mode mode) {
  if (group != lastGroup) {
    groups.clear();
    // A record is listed once per chance: chances 3 and 1 on records 0 and 2 give {0, 0, 0, 2}. A
    // chance of 0 or less leaves the record out.
    for (size_t i = 0; i < animations.size(); ++i)
      if (animations[i].group == group)
        for (int n = 0; n < animations[i].chance; ++n) groups.push_back(i);
    lastGroup = group;
  }
  if (mode == Mode::DiscardNext && animLength > 0) return CurrentState;
  if (groups.empty()) return CurrentState;
  const size_t index = CommonEx::RandomOne(groups, size_t{0});
  // The records changed since the list was built: build it again next time.
  if (index >= animations.size()) {
    lastGroup = -1;
    return CurrentState;
  }
  const AnimationData& drawn = animations[index];
  if (drawn.id != CurrentId) return Play(drawn);
  // The same clip keeps running; only its time left starts over.
  animLength = CurrentState ? CurrentState->length : animLength;
  return CurrentState;
}

void SimpleAnimation::Stop() {
  if (!target || !target->IsPlaying()) return;
  // Rewind: playing the clip again samples its first pose.
  target->Play(target->CurrentClip()->name);
  target->Stop();
  CurrentId = -1;
}

void SimpleAnimation::OnFrame() {
  animLength -= Engine::Time::DeltaTime();
}

}  // namespace Lumora
