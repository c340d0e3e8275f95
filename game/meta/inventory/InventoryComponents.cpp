/*
 * Binds two component types to their class names; content that names either one needs this
 * registration to have run first.
 */
#include "game/meta/inventory/InventoryComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/meta/inventory/Popup_InventoryReward.h"
#include "game/meta/inventory/UIInventory.h"

namespace Zel {

void RegisterInventoryComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<UIInventory>("UIInventory");
  ComponentRegistry::Register<Popup_InventoryReward>("Popup_InventoryReward");
}

}  // namespace Zel
