#pragma once
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/Base.h"
#include "game/data/info/ThemeConfig.h"

namespace Zel {

// One theme of the theme popup: its picture, how it unlocks (gems, an ad or a level), whether
// it is owned and whether it is the chosen one. A press buys, unlocks or switches to it.
class UIShopThemeItem : public Lumora::Base {
 public:
  Engine::Ref<Engine::UI::Image> image;
  Engine::Ref<Engine::UI::Button> button;
  Engine::Ref<Engine::SceneObject> activeIcon;
  Engine::Ref<Engine::SceneObject> lockIcon;
  Engine::Ref<Engine::UI::Text> price;
  Engine::Ref<Engine::UI::Text> reachLevel;
  Engine::Ref<Engine::SceneObject> adsUnlock;
  Engine::Ref<Engine::SceneObject> gemUnlock;
  Engine::Ref<Engine::SceneObject> reachLevelUnlock;
  glm::vec4 colorCanNotHave{1, 0, 0, 1};
  ZEL_FIELDS(Lumora::Base, image, button, activeIcon, lockIcon, price, reachLevel, adsUnlock,
             gemUnlock, reachLevelUnlock, colorCanNotHave)

  ThemeConfig config;
  int32_t themeId = 0;
  bool locked = false;
  bool canHave = false;
  bool active = false;
  std::function<void(UIShopThemeItem*)> onActivated;

  UIShopThemeItem* Setup(int32_t id, std::function<void(UIShopThemeItem*)> activated);
  void OnClick();

 private:
  void Unlock();
  void Activate();

  // The entry's own click listener, replaced on each setup; the click sound's stays.
  Engine::Event<>::Id clickId_ = 0;
};

}  // namespace Zel
