#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "frame/GameState.h"

namespace Zel {

// The map: a scrolling list of every land with the keys gathered towards it. The scroll
// position is kept in the profile when the map is left and restored when it opens again.
class State_Map : public Lumora::GameState {
 public:
  Engine::Ref<Engine::UI::ScrollRect> scrollRect;
  Engine::Ref<Engine::UI::Button> back;
  ZEL_FIELDS(Lumora::GameState, scrollRect, back)

  static State_Map* Open();

  // Stores the scroll position in the profile (leaving by back or through an entry).
  void KeepScroll();
  void Back() override;
  void OnStart() override;
};

}  // namespace Zel
