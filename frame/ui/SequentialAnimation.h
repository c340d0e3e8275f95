#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Animation.h"
#include "frame/Base.h"

namespace Lumora {

// Plays the object's clips one after another in list order, round and round.
class SequentialAnimation : public Base {
 public:
  struct Record {
    std::string name;  // clip name on the target
    ZEL_RECORD(Record, name)
  };
  Engine::Ref<Engine::Animation> target;  // the own clip player when not set
  std::vector<Record> animations;
  int currIndex = 0;
  ZEL_FIELDS(Base, target, animations, currIndex)

  const Engine::AnimationClip* currState = nullptr;

  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace Lumora
