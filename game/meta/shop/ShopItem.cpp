/*
 * Shows one hero in a slot and keeps its lock, question mark and button in line with ownership in
 * the profile. Setup takes the hero id from the prefab's root name, replaces the click listener
 * and rebuilds the model; UpdateLock is called again once a hero is won.
 */
#include "game/meta/shop/ShopItem.h"

#include <charconv>

#include "frame/TransformEx.h"
#include "game/data/Profile.h"

namespace Zel {

int32_t ShopItem::IdOfName(const std::string& name) {
  const std::string head = name.substr(0, name.find('_'));
  int32_t id = 0;
  auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), id);
  // The whole part must be digits: "12_x" gives 12, but "12a_x" stops early and gives 0, as does
  // an empty name.
  if (ec != std::errc() || end != head.data() + head.size()) return 0;
  return id;
}

void ShopItem::Setup(const std::shared_ptr<Engine::Prefab>& source,
                     std::function<void(int32_t)> onSelected, bool inventory) {
  isInventory = inventory;
  std::string name;
  if (source && !source->roots.empty()) name = source->roots.front().value("name", std::string());
  HeroId = IdOfName(name);

  if (button) {
    // Slots are refilled on page changes; a listener left behind would run on every later click as
    // well.
    if (clickId_) button->onClick.Remove(clickId_);
    clickId_ = button->onClick.Add(
        [self = Engine::Ref<ShopItem>(this), onSelected = std::move(onSelected)] {
          if (!self) return;
          const int32_t id = self->HeroId;
          if (onSelected) onSelected(id);
          // Tested again because onSelected may have removed the slot.
          if (self && id == Profile::Hero()) self->ToggleHighLight(true);
        });
  }

  if (placeHolder) {
    Lumora::TransformEx::RemoveChildren(placeHolder->GetTransform());
    // Heroes the inventory has not paid out yet stay a secret.
    const bool hidden = isInventory && !Owned();
    if (source && !hidden) source->Instantiate(placeHolder.Get(), false);
  }
  UpdateLock();
  if (HeroId == Profile::Hero()) ToggleHighLight(true);
}

bool ShopItem::Owned() const {
  return Profile::HasHero(HeroId);
}

void ShopItem::UpdateLock() {
  const bool owned = Owned();
  if (lockGo) lockGo->SetActive(!owned && !isInventory);
  if (questionGo) questionGo->SetActive(!owned && isInventory);
  if (button) button->SetInteractable(owned);
}

void ShopItem::ToggleHighLight(bool state) {
  if (highLight) highLight->SetActive(state);
}

bool ShopItem::HighLighted() const {
  return highLight && highLight->ActiveSelf();
}

}  // namespace Zel
