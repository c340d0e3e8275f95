/*
 * Puts the saved scroll position back when the map starts, and stores the current one when the
 * player goes back.
 */
#include "game/meta/land/State_Map.h"

#include "frame/GameManager.h"
#include "frame/ui/UiShowHide.h"
#include "game/data/Profile.h"

namespace Zel {

State_Map* State_Map::Open() {
  return Lumora::GameManager::OpenState<State_Map>(false);
}

void State_Map::OnStart() {
  if (scrollRect) scrollRect->SetNormalizedPosition({0, Profile::MapScroll()});
  if (back)
    back->onClick.Add([self = Engine::Ref<State_Map>(this)] {
      if (self) self->Back();
    });
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

void State_Map::KeepScroll() {
  if (scrollRect) Profile::SetMapScroll(scrollRect->VerticalNormalizedPosition());
}

void State_Map::Back() {
  // Stored first, because the base call then leaves this screen.
  KeepScroll();
  GameState::Back();
}

}  // namespace Zel
