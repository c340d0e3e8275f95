#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Animation.h"
#include "frame/Base.h"

namespace Lumora {

// Plays the authored clips of the object's clip player by id, or at random within a group with
// per-record chances.
class SimpleAnimation : public Base {
 public:
  enum class Mode { StopPrevious = 0, DiscardNext = 1 };
  struct AnimationData {
    std::string title;
    std::string name;  // the clip's name on the target
    std::string clip;  // asset path of the clip, added to the target when it lacks it
    int id = 0;
    int group = 0;
    int chance = 1;
    ZEL_RECORD(AnimationData, title, name, clip, id, group, chance)
  };
  using ClipState = const Engine::AnimationClip*;

  Engine::Ref<Engine::Animation> target;  // the own clip player when not set
  std::vector<AnimationData> animations;
  ZEL_FIELDS(Base, target, animations)

  std::vector<size_t> groups;  // working list of the last drawn group: indexes in animations
  int lastGroup = -1;
  float animLength = -1;  // seconds left of the current clip
  ClipState CurrentState = nullptr;
  int CurrentId = -1;

  ClipState PlayById(int id, bool justOnce = false);
  ClipState PlayRandom(int group, Mode mode = Mode::StopPrevious);
  ClipState Play(const AnimationData& data);
  void Stop();

  void OnCreate() override;
  void OnFrame() override;

 private:
  const Engine::AnimationClip* FindClip(const std::string& name);
};

}  // namespace Lumora
