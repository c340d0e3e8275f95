/*
 * Fills one map entry a single time, when it starts, by comparing the player's keys with what its
 * land requires. A press then stores the map's scroll, opens the land screen and hands it this
 * entry's land.
 */
#include "game/meta/land/UIMapItem.h"

#include <algorithm>
#include <string>

#include "game/data/Profile.h"
#include "game/meta/Land.h"
#include "game/meta/Lands.h"
#include "game/meta/land/State_Land.h"
#include "game/meta/land/State_Map.h"

namespace Zel {

float UIMapItem::Progress(int32_t keys, int32_t required) {
  if (required <= 0) return 1;
  return std::clamp(static_cast<float>(keys) / static_cast<float>(required), 0.0f, 1.0f);
}

void UIMapItem::OnStart() {
  const int last = Land::LastUnlocked();
  const int32_t required = std::max<int32_t>(0, Land::GetRequiredKeys(landId));
  const int32_t keys = Profile::Keys();
  // With land 2 the newest open one, entry 2 gets the marker, entry 3 is closed, and entry 1 shows
  // neither.
  const bool closed = last < landId;
  if (currentLand) currentLand->SetActive(last == landId);
  if (landProgressGrayScale) landProgressGrayScale->GetSceneObject()->SetActive(closed);
  if (landProgress)
    if (Engine::SceneObject* parent = landProgress->GetSceneObject()->Parent())
      parent->SetActive(closed);
  const float progress = Progress(keys, required);
  if (landProgress) landProgress->fillAmount = progress;
  // The grey picture takes the share still missing: 3 keys of 4 fill 0.75 in colour and 0.25 in
  // grey.
  if (landProgressGrayScale) landProgressGrayScale->fillAmount = 1 - progress;
  if (progressText) progressText->text = std::to_string(keys) + " / " + std::to_string(required);
  // Each entry shows its own land's picture.
  if (Land::Exists(landId)) {
    auto preview = Lands::All()[static_cast<size_t>(landId)].preview;
    if (landProgressColor) landProgressColor->sprite = preview;
    if (landProgressGrayScale) landProgressGrayScale->sprite = preview;
  }
  if (mainButton)
    mainButton->onClick.Add([self = Engine::Ref<UIMapItem>(this)] {
      if (self) self->OpenLand();
    });
}

void UIMapItem::OpenLand() {
  // Leaving the map for a land is leaving it too: back from the land finds it where it was.
  if (auto* map = GetComponentInParent<State_Map>()) map->KeepScroll();
  // The button works on a closed land too; Setup then falls back to the newest open one.
  if (State_Land* land = State_Land::Open()) land->Setup(landId);
}

}  // namespace Zel
