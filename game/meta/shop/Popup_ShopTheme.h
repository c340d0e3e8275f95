#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "frame/GameState.h"
#include "game/meta/shop/UIShopThemeItem.h"

namespace Zel {

// The theme popup: one entry per theme of a road factory, bought, unlocked or switched by a
// press; a switch tells the caller and closes the popup.
class Popup_ShopTheme : public Lumora::GameState {
 public:
  Engine::Ref<Engine::SceneObject> grid;
  Engine::Ref<UIShopThemeItem> uIThemeShopItem;
  Engine::Ref<Engine::UI::Button> back;
  // How the entries are laid out in the grid: rows of columns cells, centred, from the top.
  int columns = 3;
  glm::vec2 cellSize{320, 420};
  ZEL_FIELDS(Lumora::GameState, grid, uIThemeShopItem, back, columns, cellSize)

  std::vector<int32_t> themes;
  std::function<void()> onThemeChanged;

  // Fills the grid with the themes and shows the popup.
  void Setup(std::vector<int32_t> themeIds, std::function<void()> changed);
  // The entries in the grid, in theme order.
  std::vector<UIShopThemeItem*> Items() const;

  void OnStart() override;

 private:
  void FillGrid();
  void OnActivated();
};

}  // namespace Zel
