#pragma once
#include <functional>

#include "engine/ui/Button.h"
#include "frame/Base.h"

namespace Zel {

// A button that opens one page of the game: the settings, the land, the main screen or the
// shop; the land and the shop answer with their unlock level until the player reaches it.
class UiButtonOpen : public Lumora::Base {
 public:
  enum class Page { Settings = 0, Land = 1, Race = 2, Shop = 3 };

  Page page = Page::Settings;
  Engine::Ref<Engine::UI::Button> button;
  ZEL_FIELDS(Lumora::Base, page, button)

  // How the land and shop screens open, installed by their modules; none logs the missing
  // screen as the game manager does for a missing template.
  static inline std::function<void()> openLand;
  static inline std::function<void()> openShop;

  // The text shown while a page is still locked.
  static std::string LandLockedText(int unlockLevel);
  static std::string ShopLockedText(int unlockLevel);

  // What a click does.
  void Open();
  void OnStart() override;
};

}  // namespace Zel
