#pragma once
#include <memory>
#include <vector>

#include "engine/assets/AssetField.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "frame/Base.h"

namespace Zel {

// Gems won on a screen fly into a counter's icon (this rectangle): copies of an inactive gem icon
// (a child anchored at the centre, with a UIGem whose magnet pulls it there) start around a source
// rectangle one after the other; each one that arrives is removed, punches the icon and plays the
// arrival sound.
class UiGemFlight : public Lumora::Base {
 public:
  Engine::Ref<Engine::SceneObject> gem;  // the template, anchored at this rectangle's centre
  int maxGems = 8;
  float interval = 0.06f;      // game seconds between two gems
  float spread = 0.5f;         // of the source rectangle's half size, around its centre
  float arrivalDistance = 12;  // closer than this to the centre counts as arrived
  float punchScale = 1.25f;    // the counter's scale as a gem lands, easing back to 1
  float punchSeconds = 0.15f;
  std::shared_ptr<Engine::AudioClip> arrivalSound;
  ZEL_FIELDS(Lumora::Base, gem, maxGems, interval, spread, arrivalDistance, punchScale,
             punchSeconds, arrivalSound)

  // Sends one gem per unit of amount, at most maxGems, from the source rectangle; nothing for
  // 0 or less or without a source.
  void Launch(Engine::RectTransform* from, int amount);
  // Gems still on their way.
  int Flying() const { return static_cast<int>(flying_.size()); }
  int Arrived() const { return arrived_; }

  void OnFrame() override;
  void OnDisable() override;

 private:
  Engine::Routine Emit(int count, glm::vec2 centre, glm::vec2 halfSize);

  std::vector<Engine::Ref<Engine::SceneObject>> flying_;
  int arrived_ = 0;
  float punch_ = 0;
};

}  // namespace Zel
