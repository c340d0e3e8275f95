/*
 * Runs the shop's pages, its purchases and the draw for a locked hero. UpdateVisual rebuilds the
 * view from currentPage and sets filled_, which decides the slots that prices and draws count.
 * Paying with gems and watching an ad both lead to Lottery, which flashes locked slots and passes
 * the winner to UnlockDone. Gems are charged there, at the end of the draw, and lotteryRunning_
 * keeps a second draw from starting meanwhile.
 */
#include "game/meta/shop/Scene_Shop.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/util/Random.h"
#include "frame/AudioManager.h"
#include "frame/GameManager.h"
#include "frame/TransformEx.h"
#include "frame/UiEx.h"
#include "frame/ui/UiShowHide.h"
#include "game/data/Ad.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/meta/presenters/UiResourcePresenter.h"

namespace Zel {

namespace {
void ShowObject(Engine::Component* c, bool show) {
  if (c) c->GetSceneObject()->SetActive(show);
}
// The listener holds a Ref, so a click that arrives after the shop is gone does nothing. A button
// that is not set is skipped.
void Bind(Engine::UI::Button* button, Scene_Shop* shop, void (Scene_Shop::*call)()) {
  if (!button) return;
  button->onClick.Add([self = Engine::Ref<Scene_Shop>(shop), call] {
    if (self) (self.Get()->*call)();
  });
}
}  // namespace

// Words for the player, not the pages' ids.
const char* Scene_Shop::Title(Page page) {
  switch (page) {
    case Page::Normal:
      return "Heroes";
    case Page::Legandary:
      return "Legendary heroes";
    case Page::WatchAD:
      return "Heroes for a video";
    case Page::Inventory:
      return "Inventory heroes";
  }
  return "";
}

void Scene_Shop::Play(const std::shared_ptr<Engine::AudioClip>& clip) {
  // A set onSound is also given null clips; the audio manager is not.
  if (onSound)
    onSound(clip);
  else if (clip)
    Lumora::AudioManager::PlaySound(clip);
}

void Scene_Shop::OnStart() {
  Bind(prePageButton.Get(), this, &Scene_Shop::PrePage);
  Bind(nextPageButton.Get(), this, &Scene_Shop::NextPage);
  Bind(unlockButton.Get(), this, &Scene_Shop::UnlockByCoin);
  Bind(adCoinButton.Get(), this, &Scene_Shop::AdRequestCoin);
  Bind(adUnlockButton.Get(), this, &Scene_Shop::AdRequestUnlock);
  if (adCoinButton)
    Lumora::ButtonEx::SetText(*adCoinButton,
                              "+" + std::to_string(Config::CustomAdPlaces().shopGems.reward));
  if (backButton)
    backButton->onClick.Add([] {
      // The shop scene belongs to the current state: leaving it is that state's back.
      if (auto* state = Lumora::GameManager::CurrentState.Get()) state->Back();
    });
  UpdateVisual();
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

void Scene_Shop::PrePage() {
  // Pages are stepped by enum value, so the ends stop here instead of wrapping round to a number
  // outside the enum.
  if (currentPage == Page::Normal) return;
  currentPage = static_cast<Page>(static_cast<int>(currentPage) - 1);
  UpdateVisual();
}

void Scene_Shop::NextPage() {
  if (currentPage == Page::Inventory) return;
  currentPage = static_cast<Page>(static_cast<int>(currentPage) + 1);
  UpdateVisual();
}

std::vector<ShopItem*> Scene_Shop::Slots() const {
  std::vector<ShopItem*> out;
  // Unset holders are skipped, so a position in the result need not match the one in itemHolders.
  for (size_t i = 0; i < itemHolders.size() && i < filled_; ++i)
    if (itemHolders[i]) out.push_back(itemHolders[i].Get());
  return out;
}

void Scene_Shop::HighLightsOff() {
  for (auto& item : itemHolders)
    if (item) item->ToggleHighLight(false);
}

void Scene_Shop::UpdateVisual() {
  ShowObject(prePageButton.Get(), currentPage != Page::Normal);
  ShowObject(nextPageButton.Get(), currentPage != Page::Inventory);
  ShowObject(unlockButton.Get(), GemPage());
  ShowObject(adCoinButton.Get(), GemPage());
  // Must come before the slots are filled, because ShopItem::Setup switches the highlight on for
  // the chosen hero.
  HighLightsOff();
  UpdateStage();

  std::vector<std::shared_ptr<Engine::Prefab>> models;
  // If the factory throws, models stays empty and the loop below switches every slot off.
  try {
    models = Factory::Shop::GetAll(static_cast<int>(currentPage));
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Shop] ") + e.what());
  }
  // A short page is shipped content (the inventory page has five heroes), not a fault: noted in
  // the log, kept off the player's terminal.
  if (models.size() < itemHolders.size())
    Engine::Log::Info("[Shop] page " + std::to_string(static_cast<int>(currentPage)) + " has " +
                      std::to_string(models.size()) + " heroes for " +
                      std::to_string(itemHolders.size()) + " slots");
  // Slots without a model stay empty and out of prices and lotteries.
  filled_ = std::min(models.size(), itemHolders.size());
  const bool inventory = currentPage == Page::Inventory;
  // With 5 models and 9 holders, slots 0 to 4 are filled and 5 to 8 are hidden.
  for (size_t i = 0; i < itemHolders.size(); ++i) {
    ShopItem* item = itemHolders[i].Get();
    if (!item) continue;
    item->GetSceneObject()->SetActive(i < filled_);
    if (i >= filled_) continue;
    item->Setup(
        models[i],
        [self = Engine::Ref<Scene_Shop>(this)](int32_t heroId) {
          if (self) self->ItemSelected(heroId);
        },
        inventory);
  }

  // Prices and the ad button depend on who is owned among the filled slots, so both wait until the
  // slots have their heroes.
  if (GemPage()) UpdateCurrentPrice();
  if (title) title->text = Title(currentPage);
  UpdateAdUnlock();
  if (pageIdicator) pageIdicator->GoToPage(static_cast<int>(currentPage));
}

void Scene_Shop::UpdateAdUnlock() {
  if (!adUnlockButton) return;
  bool anyLocked = false;
  for (ShopItem* item : Slots()) anyLocked = anyLocked || !item->Owned();
  // With every ad hero won the button would pay for a lottery with nobody to draw.
  ShowObject(adUnlockButton.Get(), currentPage == Page::WatchAD && anyLocked);
}

void Scene_Shop::UpdateStage() {
  if (!stage) return;
  Engine::Transform& holder = stage->GetTransform();
  Lumora::TransformEx::RemoveChildren(holder);
  try {
    Engine::Animation* animation = Factory::Shop::Create(Profile::Hero(), stage.Get());
    // The last child is the model just created, moved to the holder's origin. If Create throws,
    // this is skipped and the error is logged.
    if (holder.ChildCount() > 0) holder.Children().back()->SetLocalPosition(glm::vec3(0));
    if (animation) animation->Play(0);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Shop] ") + e.what());
  }
}

void Scene_Shop::UpdateCurrentPrice() {
  const auto slots = Slots();
  size_t owned = 0;
  for (ShopItem* item : slots) owned += item->Owned() ? 1 : 0;

  const auto& pages = Config::Shop().prices;
  const size_t page = static_cast<size_t>(currentPage);
  const std::vector<int32_t>* prices = page < pages.size() ? &pages[page].prices : nullptr;
  // Also true for a page with no filled slots (0 of 0), which then hides the button without
  // reporting missing prices.
  const bool allOwned = owned == slots.size();
  if (!allOwned && (!prices || prices->empty())) {
    // A page without prices sells nothing rather than giving heroes away.
    Engine::Log::Error("[Shop] no prices for page " + std::to_string(page));
    ShowObject(unlockButton.Get(), false);
    return;
  }
  if (allOwned) {
    ShowObject(unlockButton.Get(), false);
  } else {
    // The number of owned heroes on this page is the index of the price. With prices 100, 200 and
    // 300, owning none costs 100, owning two costs 300, and owning five still costs 300.
    ShowObject(unlockButton.Get(), true);
    // Past the end of the list the last price holds.
    currentPrice = (*prices)[std::min(owned, prices->size() - 1)];
  }
  if (unlockButton) Lumora::ButtonEx::SetText(*unlockButton, std::to_string(currentPrice));
}

void Scene_Shop::UnlockByCoin() {
  if (lotteryRunning_) return;
  // Only a check: nothing is charged until UnlockDone, so a draw that ends without a winner costs
  // nothing.
  if (Profile::Gems() >= currentPrice) {
    StartRoutine(Lottery());
    return;
  }
  NotEnoughGems();
}

void Scene_Shop::NotEnoughGems() {
  if (!notEnoughfGem) return;
  notEnoughfGem->GetSceneObject()->SetActive(true);
  notEnoughfGem->Stop();
  notEnoughfGem->Play(0);
}

void Scene_Shop::AdRequestCoin() {
  Ad::ShowRewarded(Config::CustomAdPlaces().shopGems,
                   [self = Engine::Ref<Scene_Shop>(this)](bool completed) {
                     if (!completed) return;
                     // Paid even when the shop is gone by now; only the flight needs it.
                     auto& place = Config::CustomAdPlaces().shopGems;
                     // Credited before the icons fly, since a counter caps each arrival at the
                     // value it reads.
                     Profile::EarnGems(place);
                     if (self && self->gemIcon)
                       UiGemsPresenter::Add(&self->gemIcon->GetTransform(), place.reward);
                   });
}

void Scene_Shop::AdRequestUnlock() {
  if (lotteryRunning_ || !adUnlockButton) return;
  // Off until the ad reports back, so a second press cannot request another ad.
  adUnlockButton->SetInteractable(false);
  Ad::ShowRewarded(Config::AdPlaces().shopItem,
                   [self = Engine::Ref<Scene_Shop>(this)](bool completed) {
                     if (!self) return;
                     // Restored for an unfinished ad too, and before Lottery, which switches the
                     // button off for its own run.
                     if (self->adUnlockButton) self->adUnlockButton->SetInteractable(true);
                     if (!completed) return;
                     self->StartRoutine(self->Lottery());
                     Play(Factory::Sounds().videoRewarded);
                   });
}

void Scene_Shop::ItemSelected(int32_t heroId) {
  if (!Profile::HasHero(heroId)) return;
  Profile::SetHero(heroId);
  PlayInfo::heroId = heroId;
  UpdateStage();
  // Clears every slot, including the pressed one. The slot's click listener then highlights it
  // again, because its hero is now the profile's.
  HighLightsOff();
}

void Scene_Shop::SetPurchaseInteractable(bool interactable) {
  // backButton is not among these, so the player can still leave during a draw.
  for (auto* button : {prePageButton.Get(), nextPageButton.Get(), unlockButton.Get(),
                       adUnlockButton.Get(), adCoinButton.Get()})
    if (button) button->SetInteractable(interactable);
}

Engine::Routine Scene_Shop::Lottery() {
  // Slots are held as Refs because they can disappear during the waits below; draw holds positions
  // in this list.
  std::vector<Engine::Ref<ShopItem>> slots;
  for (ShopItem* item : Slots()) slots.emplace_back(item);
  std::vector<size_t> draw;
  draw.reserve(32);
  for (size_t i = 0; i < slots.size(); ++i)
    if (!slots[i]->Owned()) draw.push_back(i);
  // Nothing locked means nothing to draw; the padding, the shuffle and draw.back() below need at
  // least one entry.
  if (draw.empty() || lotteryRunning_) co_return;

  lotteryRunning_ = true;
  SetPurchaseInteractable(false);
  HighLightsOff();

  auto& random = Engine::Random::Global();
  // Each locked hero is in draw once, and random repeats fill it up to length. Three locked heroes
  // and a length of 10 add seven repeats; fourteen locked heroes add none and flash 14 times.
  const size_t length = static_cast<size_t>(random.Int(kMinFlashes, kMaxFlashes + 1));
  while (draw.size() < length) draw.push_back(draw[random.Below(draw.size())]);
  // Shuffles from the end, swapping each entry with one at or before it. The last entry wins, so
  // this order decides the result as well as the flashing.
  for (size_t i = draw.size() - 1; i > 0; --i) std::swap(draw[i], draw[random.Below(i + 1)]);

  for (size_t index : draw) {
    if (slots[index]) slots[index]->ToggleHighLight(true);
    Play(Factory::Sounds().shopRandomChose);
    // Ten entries take about 1 s, followed by 0.3 s on the winner.
    co_await Engine::WaitRealSeconds(kFlashSeconds);
    if (slots[index]) slots[index]->ToggleHighLight(false);
  }
  Engine::Ref<ShopItem> winner = slots[draw.back()];
  if (winner) winner->ToggleHighLight(true);
  co_await Engine::WaitRealSeconds(kWinnerSeconds);
  if (winner) {
    // Off first, because UnlockDone can still refuse the purchase and lights the slot only on
    // success.
    winner->ToggleHighLight(false);
    UnlockDone(winner.Get());
  }
  SetPurchaseInteractable(true);
  lotteryRunning_ = false;
  // The hero just won may have been the last one locked, in which case the ad button has to go.
  UpdateAdUnlock();
}

void Scene_Shop::UnlockDone(ShopItem* shopItem) {
  if (!shopItem) return;
  const int32_t heroId = shopItem->HeroId;
  // Payment comes before AddHero, so a failed charge leaves the profile's heroes unchanged. The ad
  // page has already been paid for by the video.
  if (GemPage()) {
    if (!Profile::SpendGems(currentPrice, "shop", "hero_" + std::to_string(heroId))) {
      // The gems went elsewhere while the lottery ran: nothing is bought.
      NotEnoughGems();
      return;
    }
    UiGemsPresenter::Spend();
  }
  // Ownership and choice are stored first, since UpdateLock, UpdateCurrentPrice and UpdateStage
  // read them back from the profile.
  Profile::AddHero(heroId);
  Profile::SetHero(heroId);
  shopItem->ToggleHighLight(true);
  shopItem->UpdateLock();
  if (GemPage()) UpdateCurrentPrice();
  UpdateStage();
  Play(Factory::Sounds().shopBuy);
}

namespace {
// Silent until the program gives its audio.
void ResetShop() {
  Scene_Shop::onSound = nullptr;
}
// onSound is static and outlives any one shop scene, so a process-level reset clears it.
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Process, "shop", ResetShop);
}  // namespace

}  // namespace Zel
