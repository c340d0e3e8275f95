#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/GameState.h"
#include "game/meta/shop/ShopItem.h"
#include "game/meta/shop/UIPageIdicator.h"

namespace Zel {

// The shop itself, living in the shop scene: four pages of hero slots, gem purchases at rising
// prices, an ad for gems, an ad for a hero, and the lottery that picks which locked hero a
// purchase unlocks. The chosen hero turns on the stage.
class Scene_Shop : public Lumora::GameState {
 public:
  enum class Page { Normal = 0, Legandary = 1, WatchAD = 2, Inventory = 3 };
  static constexpr int kPageCount = 4;
  // The lottery's steps, in real seconds.
  static constexpr double kFlashSeconds = 0.1;
  static constexpr double kWinnerSeconds = 0.3;
  // Flashes a lottery makes before it stops: at least this many, unless more heroes are locked.
  static constexpr int kMinFlashes = 10;
  static constexpr int kMaxFlashes = 11;

  Engine::Ref<Engine::SceneObject> stage;  // its transform holds the chosen hero
  Engine::Ref<Engine::UI::Text> title;
  Engine::Ref<Engine::UI::Button> prePageButton;
  Engine::Ref<Engine::UI::Button> nextPageButton;
  Engine::Ref<Engine::UI::Button> unlockButton;
  Engine::Ref<Engine::UI::Button> adCoinButton;
  Engine::Ref<Engine::UI::Image> gemIcon;
  Engine::Ref<Engine::UI::Button> adUnlockButton;
  Engine::Ref<Engine::UI::Button> backButton;
  Engine::Ref<Engine::Animation> notEnoughfGem;
  Engine::Ref<UIPageIdicator> pageIdicator;
  std::vector<Engine::Ref<ShopItem>> itemHolders;
  ZEL_FIELDS(Lumora::GameState, stage, title, prePageButton, nextPageButton, unlockButton,
             adCoinButton, gemIcon, adUnlockButton, backButton, notEnoughfGem, pageIdicator,
             itemHolders)

  Page currentPage = Page::Normal;
  int32_t currentPrice = 0;

  void PrePage();
  void NextPage();
  void UpdateVisual();
  void UpdateStage();
  void UpdateCurrentPrice();
  void UnlockByCoin();
  void AdRequestCoin();
  void AdRequestUnlock();
  void ItemSelected(int32_t heroId);
  void UnlockDone(ShopItem* shopItem);

  bool LotteryRunning() const { return lotteryRunning_; }
  // The slots that take part on this page (a page with fewer models leaves the rest empty).
  std::vector<ShopItem*> Slots() const;
  static const char* Title(Page page);

  // Every sound the shop plays goes here when set (tests), instead of the audio manager.
  static inline std::function<void(const std::shared_ptr<Engine::AudioClip>&)> onSound;

  void OnStart() override;

 private:
  Engine::Routine Lottery();
  void SetPurchaseInteractable(bool interactable);
  void UpdateAdUnlock();
  void HighLightsOff();
  void NotEnoughGems();
  bool GemPage() const { return currentPage == Page::Normal || currentPage == Page::Legandary; }
  static void Play(const std::shared_ptr<Engine::AudioClip>& clip);

  bool lotteryRunning_ = false;
  size_t filled_ = 0;
};

}  // namespace Zel
