#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "frame/Base.h"

namespace Zel {

// One hero slot of the shop: the hero's model on its place holder, a lock or a question mark
// while the hero is not owned, and a highlight for the chosen one.
class ShopItem : public Lumora::Base {
 public:
  Engine::Ref<Engine::SceneObject> highLight;
  Engine::Ref<Engine::SceneObject> placeHolder;
  Engine::Ref<Engine::SceneObject> lockGo;
  Engine::Ref<Engine::SceneObject> questionGo;
  Engine::Ref<Engine::UI::Button> button;
  int32_t HeroId = 0;
  bool isInventory = false;
  ZEL_FIELDS(Lumora::Base, highLight, placeHolder, lockGo, questionGo, button, HeroId, isInventory)

  // Fills the slot from a hero's shop model, whose name starts with the hero id and "_".
  // A click calls onSelected with the id and then highlights the slot if that hero is chosen.
  void Setup(const std::shared_ptr<Engine::Prefab>& source, std::function<void(int32_t)> onSelected,
             bool inventory);
  void UpdateLock();
  void ToggleHighLight(bool state);
  bool HighLighted() const;
  bool Owned() const;

  // The id a model name carries: its part before the first "_", 0 when that is not a number.
  static int32_t IdOfName(const std::string& name);

 private:
  // The slot's own click listener, replaced on each fill; the click sound's stays.
  Engine::Event<>::Id clickId_ = 0;
};

}  // namespace Zel
