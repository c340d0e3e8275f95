/*
 * Enters the shop's component types in the registry under fixed names and sets State_Shop::Open as
 * UiButtonOpen's shop action. Prefabs and scenes refer to the strings, so a class can be renamed
 * in code but its string has to stay.
 */
#include "game/meta/shop/ShopComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/UiButtonOpen.h"
#include "game/meta/shop/Popup_ShopTheme.h"
#include "game/meta/shop/Scene_Shop.h"
#include "game/meta/shop/ShopItem.h"
#include "game/meta/shop/State_Shop.h"
#include "game/meta/shop/UIPageIdicator.h"
#include "game/meta/shop/UIShopThemeItem.h"

namespace Zel {

void RegisterShopComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<State_Shop>("State_Shop");
  ComponentRegistry::Register<Scene_Shop>("Scene_Shop");
  ComponentRegistry::Register<ShopItem>("ShopItem");
  ComponentRegistry::Register<UIPageIdicator>("UIPageIdicator");
  ComponentRegistry::Register<Popup_ShopTheme>("Popup_ShopTheme");
  ComponentRegistry::Register<UIShopThemeItem>("UIShopThemeItem");
  UiButtonOpen::openShop = [] { State_Shop::Open(); };
}

}  // namespace Zel
