#pragma once
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "frame/GameState.h"

namespace Zel {

// Shows what a chest paid: the gems, or the empty content when it paid none. Shown after a
// delay so the chest's own animation can play first.
class Popup_Rewards : public Lumora::GameState {
 public:
  Engine::Ref<Engine::SceneObject> emptyContent;
  Engine::Ref<Engine::SceneObject> gemsContent;
  Engine::Ref<Engine::UI::Text> gemsLabel;
  float delay = 0;
  ZEL_FIELDS(Lumora::GameState, emptyContent, gemsContent, gemsLabel, delay)

  Popup_Rewards* Setup(int gems, float delay);
  void OnStart() override;

 private:
  Engine::Routine ShowLater();
};

}  // namespace Zel
