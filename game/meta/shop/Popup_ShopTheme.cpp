/*
 * Shows a list of themes as a grid of entries cloned from one template. Setup stores the ids and
 * the callback, takes the template out of the grid and calls FillGrid. Each entry's callback leads
 * to OnActivated, which rebuilds the grid, tells the caller and then closes the popup.
 */
#include "game/meta/shop/Popup_ShopTheme.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/ui/UiShowHide.h"

namespace Zel {

void Popup_ShopTheme::OnStart() {
  if (back)
    back->onClick.Add([self = Engine::Ref<Popup_ShopTheme>(this)] {
      if (self) self->Back();
    });
}

void Popup_ShopTheme::Setup(std::vector<int32_t> themeIds, std::function<void()> changed) {
  themes = std::move(themeIds);
  onThemeChanged = std::move(changed);
  if (uIThemeShopItem) {
    // Out of the grid, so refilling it never takes the template along.
    Engine::SceneObject* templ = uIThemeShopItem->GetSceneObject();
    templ->SetActive(false);
    templ->GetTransform().SetParent(&GetTransform(), false);
    templ->GetTransform().SetLocalScale(glm::vec3(1));
  }
  FillGrid();
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

void Popup_ShopTheme::FillGrid() {
  if (!grid) return;
  // Entries go at the end of the frame: the one being pressed is still running its click.
  auto children = grid->GetTransform().Children();
  // Old entries are detached at once, since Items reads the grid's children and would otherwise
  // list them beside the new ones.
  for (Engine::Transform* child : children) {
    Engine::SceneObject* o = child->GetSceneObject();
    o->SetActive(false);
    child->SetParent(nullptr, false);
    Engine::World::Get().Destroy(o);
  }
  if (!uIThemeShopItem) return;
  // At least one column, because the row and column below come from dividing by it.
  const int cols = std::max(1, columns);
  const int count = static_cast<int>(themes.size());
  for (int i = 0; i < count; ++i) {
    const int32_t id = themes[static_cast<size_t>(i)];
    auto* item = Engine::Instantiate(uIThemeShopItem.Get(), grid.Get(), false);
    if (!item) continue;
    if (auto* rect = Engine::RectTransform::Of(item->GetSceneObject())) {
      const int row = i / cols;
      // A short last row is centred by its own length. Five themes in 3 columns of width 320 give
      // x of -320, 0 and 320, then -160 and 160 one cell height lower.
      const int inRow = std::min(cols, count - row * cols);
      const float x =
          (static_cast<float>(i % cols) - static_cast<float>(inRow - 1) / 2) * cellSize.x;
      rect->SetAnchoredPosition({x, -static_cast<float>(row) * cellSize.y});
    }
    item->Setup(id, [self = Engine::Ref<Popup_ShopTheme>(this)](UIShopThemeItem*) {
      if (self) self->OnActivated();
    });
    // Switched on after its Setup, as the template it was cloned from is inactive.
    item->GetSceneObject()->SetActive(true);
  }
}

std::vector<UIShopThemeItem*> Popup_ShopTheme::Items() const {
  std::vector<UIShopThemeItem*> out;
  if (!grid) return out;
  for (Engine::Transform* child : grid->GetTransform().Children())
    if (auto* item = child->GetSceneObject()->GetComponent<UIShopThemeItem>()) out.push_back(item);
  return out;
}

void Popup_ShopTheme::OnActivated() {
  FillGrid();
  if (onThemeChanged) onThemeChanged();
  Lumora::GameManager::ClosePopup(this);
}

}  // namespace Zel
