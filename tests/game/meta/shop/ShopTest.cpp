/*
 * Drives the loaded shop scene as a player would, by clicks, taps and answered ads, and checks the
 * profile, slots, stage model and sounds that result. The fixture starts a new profile with known
 * prices, and tests that need certain gems or heroes set them before they open the scene. Sounds
 * arrive through one static hook, which the newest context takes over; the lottery tests use it to
 * note which slot is lit at each flash. The last two tests follow the state changes into and out
 * of the shop.
 */
#include <algorithm>
#include <set>

#include "ShopFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "frame/GameManager.h"
#include "game/data/info/PlayInfo.h"
#include "game/flow/State_Main.h"
#include "game/flow/UiButtonOpen.h"
#include "game/meta/shop/State_Shop.h"
#include "game/race/Playground.h"
#include "platform/loading/ZelAnalytics.h"

namespace ShopTest {

using Zel::Profile;
using Zel::Scene_Shop;
using Zel::ShopItem;
using Page = Scene_Shop::Page;

// The shop context with two pages of known prices; table rows take a ShopPrices each.
class ShopPrices : public ShopContext {
 public:
  ShopPrices() {
    // A page's price is picked by how many of its heroes are owned, and the last entry repeats:
    // with {100, 200, 300}, one owned hero gives 200, two give 300 and four still give 300.
    auto& prices = Zel::Config::Shop().prices;
    prices.assign(2, {});
    prices[0].prices = {100, 200, 300};
    prices[1].prices = {1000, 2000};
  }
  static void Own(std::initializer_list<int> heroes) {
    for (int id : heroes) Profile::AddHero(id);
  }
  // Null counts as hidden, so a button reference can be passed without checking it first.
  static bool Shown(Engine::Component* c) { return c && c->GetSceneObject()->ActiveSelf(); }
  // Looks only at the heroes of the slots passed in, so the new player's hero 0 does not count
  // while another page is open.
  static std::set<int> OwnedOf(const std::vector<ShopItem*>& slots) {
    std::set<int> owned;
    for (ShopItem* s : slots)
      if (Profile::HasHero(s->HeroId)) owned.insert(s->HeroId);
    return owned;
  }
  // The slot highlighted at each lottery flash.
  void RecordFlashes(Scene_Shop* shop) {
    auto flashes = std::make_shared<std::vector<int>>();
    const auto* clip = Zel::Factory::Sounds().shopRandomChose.get();
    // Reads the highlight at the moment the clip plays, so a slot must be lit before its sound.
    // Anything but exactly one lit slot is recorded as -1, which the hero checks reject. The hook
    // keeps a plain pointer to the shop, so it must be set again once the scene is reloaded.
    onSound = [shop, flashes, clip](const Engine::AudioClip* c) {
      if (c != clip) return;
      int lit = -1, count = 0;
      for (ShopItem* s : shop->Slots())
        if (s->HighLighted()) lit = s->HeroId, ++count;
      flashes->push_back(count == 1 ? lit : -1);
    };
    flashes_ = flashes;
  }
  std::vector<int> Flashes() const { return flashes_ ? *flashes_ : std::vector<int>{}; }
  // The stage's model is named after its hero.
  static int StageHero(Scene_Shop* shop) {
    // No model or several give -1, so a match with a hero id also proves that the former model has
    // left the stage.
    auto& t = shop->stage->GetTransform();
    return t.ChildCount() == 1 ? ShopItem::IdOfName(t.GetChild(0)->GetSceneObject()->Name()) : -1;
  }

 private:
  std::shared_ptr<std::vector<int>> flashes_;
};

class Shop : public ::testing::Test, public ShopPrices {};

TEST_F(Shop, PricesRiseWithEachOwnedHeroOfThePage) {
  struct Case {
    std::vector<int> owned;  // besides the new player's hero 0
    bool buttonShown;
    const char* caption;
  };
  // The rows share one profile and heroes add up, so each list must contain the one before it.
  // Counting hero 0, the rows own 1, 2, 4 and 6 of the six heroes: the price is 200, then 300,
  // stays at 300, and at last the button is hidden because nothing is left to draw.
  for (const Case& c : {Case{{}, true, "200"}, Case{{1}, true, "300"}, Case{{1, 2, 3}, true, "300"},
                        Case{{1, 2, 3, 4, 5}, false, ""}}) {
    SCOPED_TRACE(c.owned.size());
    for (int id : c.owned) Profile::AddHero(id);
    Scene_Shop* shop = OpenShop();
    ASSERT_EQ(shop->Slots().size(), 6u);
    EXPECT_EQ(Shown(shop->unlockButton.Get()), c.buttonShown);
    if (c.buttonShown) {
      EXPECT_EQ(Caption(shop->unlockButton.Get()), c.caption);
    }
    // Locked heroes show their lock and cannot be pressed.
    for (ShopItem* slot : shop->Slots()) {
      const bool owned = Profile::HasHero(slot->HeroId);
      EXPECT_EQ(slot->lockGo->ActiveSelf(), !owned) << slot->HeroId;
      EXPECT_FALSE(slot->questionGo->ActiveSelf());
      EXPECT_EQ(slot->button->IsInteractable(), owned) << slot->HeroId;
      EXPECT_EQ(slot->placeHolder->GetTransform().ChildCount(), 1);
    }
  }
}

TEST_F(Shop, GemPurchaseDrawsALockedHeroAndPaysThePagePrice) {
  SetGems(1000);
  // Owning heroes 0 and 3 selects the third price, 300, and leaves 1, 2, 4 and 5 to be drawn.
  Own({3});
  Scene_Shop* shop = OpenShop();
  EXPECT_EQ(Caption(shop->unlockButton.Get()), "300");
  RecordFlashes(shop);
  shop->unlockButton->onClick.Invoke();
  Frames(2);
  EXPECT_TRUE(shop->LotteryRunning());
  // Whatever could turn the page or start a second draw is blocked while the lottery runs; only
  // the way back stays open.
  for (auto* b : {shop->prePageButton.Get(), shop->nextPageButton.Get(), shop->unlockButton.Get(),
                  shop->adCoinButton.Get(), shop->adUnlockButton.Get()})
    EXPECT_FALSE(b->interactable);
  EXPECT_TRUE(shop->backButton->interactable);
  // Nothing is paid before the lottery stops.
  EXPECT_EQ(Profile::Gems(), 1000);
  // A whole lottery is at most 11 flashes of 0.1 s and 0.3 s on the winner, in real time.
  Engine::Time::SetTimeScale(0);
  // 11 * 0.1 + 0.3 = 1.4 s, so 1.6 leaves a small margin. With the time scale at 0 the lottery can
  // end only if it ignores scaled time.
  Seconds(1.6);
  // Restored before the checks, since a failing ASSERT returns at once and would leave the scale
  // at 0.
  Engine::Time::SetTimeScale(1);

  EXPECT_FALSE(shop->LotteryRunning());
  auto flashes = Flashes();
  EXPECT_GE(flashes.size(), 10u);
  EXPECT_LE(flashes.size(), 11u);
  for (int hero : flashes) EXPECT_TRUE(hero == 1 || hero == 2 || hero == 4 || hero == 5) << hero;
  std::set<int> owned = OwnedOf(shop->Slots());
  ASSERT_EQ(owned.size(), 3u);
  owned.erase(0);
  owned.erase(3);
  const int winner = *owned.begin();
  // The hero given must be the one the player saw lit last.
  EXPECT_EQ(winner, flashes.back());
  EXPECT_EQ(Profile::Hero(), winner);
  EXPECT_EQ(Profile::Gems(), 700);
  EXPECT_EQ(Caption(shop->unlockButton.Get()), "300");
  EXPECT_EQ(StageHero(shop), winner);
  EXPECT_EQ(Played(Zel::Factory::Sounds().shopBuy), 1);
  for (ShopItem* s : shop->Slots()) {
    EXPECT_EQ(s->HighLighted(), s->HeroId == winner);
    if (s->HeroId == winner) {
      EXPECT_FALSE(s->lockGo->ActiveSelf());
    }
  }
  EXPECT_TRUE(shop->unlockButton->interactable);
}

TEST_F(Shop, TooFewGemsPlayTheNoticeAndBuyNothing) {
  // One gem short of the 200 asked when one hero of the page is owned.
  SetGems(199);
  Scene_Shop* shop = OpenShop();
  EXPECT_FALSE(shop->notEnoughfGem->GetSceneObject()->ActiveSelf());
  shop->unlockButton->onClick.Invoke();
  Seconds(2);
  EXPECT_TRUE(shop->notEnoughfGem->GetSceneObject()->ActiveSelf());
  EXPECT_FALSE(shop->LotteryRunning());
  EXPECT_EQ(Played(Zel::Factory::Sounds().shopRandomChose), 0);
  EXPECT_EQ(Profile::Gems(), 199);
  EXPECT_EQ(Profile::Data().heros, std::vector<int32_t>{0});
}

TEST_F(Shop, TheLastLockedHeroFlashesTenOrElevenTimesAndTheButtonGoes) {
  std::set<size_t> lengths;
  for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(seed);
    // Each seed needs a new profile, and this constructor also takes over the sound hook. Flashes
    // must therefore be recorded and read through row, while SetGems and Own change the global
    // profile and work from either object.
    ShopPrices row;
    Engine::Random::SeedGlobal(seed);
    SetGems(300);
    // Five of six heroes owned gives the repeated last price, so 300 gems end at exactly 0 and
    // hero 5 is the only possible winner.
    Own({1, 2, 3, 4});
    Scene_Shop* shop = OpenShop();
    row.RecordFlashes(shop);
    shop->UnlockByCoin();
    Seconds(2);
    auto flashes = row.Flashes();
    lengths.insert(flashes.size());
    EXPECT_TRUE(std::all_of(flashes.begin(), flashes.end(), [](int h) { return h == 5; }));
    EXPECT_TRUE(Profile::HasHero(5));
    EXPECT_EQ(Profile::Gems(), 0);
    EXPECT_FALSE(Shown(shop->unlockButton.Get()));
  }
  // The set drops repeats, so the six seeds must between them produce both lengths and no other.
  EXPECT_EQ(lengths, (std::set<size_t>{10, 11}));
}

TEST_F(Shop, PagesShowTheirTitleDotsAndButtons) {
  struct Case {
    Page page;
    const char* title;
    bool pre, next, gems, ad;
    const char* price;
  };
  Scene_Shop* shop = OpenShop();
  // Rows must stay in page order, because each one after the first presses next just once. The
  // legendary page asks 1000, the first entry of its list, as none of its heroes is owned.
  for (const Case& c : {Case{Page::Normal, "Heroes", false, true, true, false, "200"},
                        Case{Page::Legandary, "Legendary heroes", true, true, true, false, "1000"},
                        Case{Page::WatchAD, "Heroes for a video", true, true, false, true, ""},
                        Case{Page::Inventory, "Inventory heroes", true, false, false, false, ""}}) {
    SCOPED_TRACE(c.title);
    if (c.page != Page::Normal) shop->nextPageButton->onClick.Invoke();
    EXPECT_EQ(shop->currentPage, c.page);
    EXPECT_EQ(shop->title->text, c.title);
    EXPECT_EQ(Shown(shop->prePageButton.Get()), c.pre);
    EXPECT_EQ(Shown(shop->nextPageButton.Get()), c.next);
    EXPECT_EQ(Shown(shop->unlockButton.Get()), c.gems);
    EXPECT_EQ(Shown(shop->adCoinButton.Get()), c.gems);
    EXPECT_EQ(Shown(shop->adUnlockButton.Get()), c.ad);
    if (c.gems) {
      EXPECT_EQ(Caption(shop->unlockButton.Get()), c.price);
    }
    const auto& dots = shop->pageIdicator->pages;
    for (size_t i = 0; i < dots.size(); ++i)
      EXPECT_EQ(dots[i]->ActiveSelf(), static_cast<int>(i) == static_cast<int>(c.page));
  }
  shop->PrePage();
  EXPECT_EQ(shop->currentPage, Page::WatchAD);
}

TEST_F(Shop, InventoryHeroesStaySecretUntilOwnedAndOwnedOnesCanBeChosen) {
  Own({19});
  Scene_Shop* shop = OpenShop();
  for (int i = 0; i < 3; ++i) shop->NextPage();
  auto slots = shop->Slots();
  // Five inventory heroes for six slots: the last slot stays empty.
  ASSERT_EQ(slots.size(), 5u);
  EXPECT_FALSE(shop->itemHolders[5]->GetSceneObject()->ActiveSelf());
  for (ShopItem* s : slots) {
    SCOPED_TRACE(s->HeroId);
    const bool owned = s->HeroId == 19;
    EXPECT_TRUE(s->isInventory);
    EXPECT_EQ(s->questionGo->ActiveSelf(), !owned);
    EXPECT_FALSE(s->lockGo->ActiveSelf());
    EXPECT_EQ(s->placeHolder->GetTransform().ChildCount(), owned ? 1 : 0);
    EXPECT_EQ(s->button->IsInteractable(), owned);
  }

  // Called directly because the button of hero 20 cannot be pressed: the selection itself must
  // refuse a hero that is not owned.
  shop->ItemSelected(20);
  EXPECT_EQ(Profile::Hero(), 0);
  EXPECT_EQ(StageHero(shop), 0);

  auto it = std::find_if(slots.begin(), slots.end(), [](ShopItem* s) { return s->HeroId == 19; });
  ASSERT_NE(it, slots.end());
  (*it)->button->onClick.Invoke();
  EXPECT_EQ(Profile::Hero(), 19);
  EXPECT_EQ(Zel::PlayInfo::heroId, 19);
  EXPECT_TRUE((*it)->HighLighted());
  Frames(1);
  EXPECT_EQ(StageHero(shop), 19);
}

// Taps on the screen reach the page arrows on the screen canvas and the hero slots on the
// world-space slot canvas through the camera.
TEST_F(Shop, TapsTurnPagesAndChooseOwnedHeroes) {
  Own({2});
  Scene_Shop* shop = OpenShop();
  auto tap = [this](glm::vec2 at) {
    Finger().Tap(at);
    Frames(3);
  };
  // The slots stand in the world, so the tap point is half a unit above the slot's position,
  // projected through the main camera.
  auto slotAt = [](ShopItem* slot) {
    glm::vec3 p = Engine::Camera::Main()->WorldToScreenPoint(slot->GetTransform().Position() +
                                                             glm::vec3(0, 0.5f, 0));
    return glm::vec2(p);
  };
  tap(CentreOf(shop->nextPageButton.Get()));
  EXPECT_EQ(shop->currentPage, Page::Legandary);
  tap(CentreOf(shop->prePageButton.Get()));
  ASSERT_EQ(shop->currentPage, Page::Normal);

  auto slots = shop->Slots();
  tap(slotAt(slots[3]));  // hero 3, locked
  EXPECT_EQ(Profile::Hero(), 0);
  tap(slotAt(slots[2]));
  EXPECT_EQ(Profile::Hero(), 2);
  EXPECT_TRUE(slots[2]->HighLighted());
  EXPECT_FALSE(slots[0]->HighLighted());
  EXPECT_EQ(StageHero(shop), 2);
}

TEST_F(Shop, AnAdWinsAHeroOnlyWhenWatchedToTheEnd) {
  SetGems(50);
  Scene_Shop* shop = OpenShop();
  shop->NextPage();
  shop->NextPage();
  ASSERT_TRUE(Shown(shop->adUnlockButton.Get()));

  shop->adUnlockButton->onClick.Invoke();
  EXPECT_FALSE(shop->adUnlockButton->interactable);
  // A broken-off ad must give the button back at once, before another frame runs. The two seconds
  // that follow would be enough for a whole lottery, so an empty result shows that none was
  // started.
  ads->Answer(false);
  EXPECT_TRUE(shop->adUnlockButton->interactable);
  Seconds(2);
  EXPECT_TRUE(OwnedOf(shop->Slots()).empty());
  EXPECT_EQ(Played(Zel::Factory::Sounds().videoRewarded), 0);

  shop->adUnlockButton->onClick.Invoke();
  ads->Answer(true);
  EXPECT_EQ(Played(Zel::Factory::Sounds().videoRewarded), 1);
  Seconds(2);
  std::set<int> won = OwnedOf(shop->Slots());
  ASSERT_EQ(won.size(), 1u);
  EXPECT_GE(*won.begin(), 12);
  EXPECT_LE(*won.begin(), 17);
  EXPECT_EQ(Profile::Hero(), *won.begin());
  EXPECT_EQ(Profile::Gems(), 50);
}

TEST_F(Shop, TheGemAdPaysItsPlaceRewardWhenCompleted) {
  Zel::Config::CustomAdPlaces().shopGems.reward = 100;
  Scene_Shop* shop = OpenShop();
  EXPECT_EQ(Caption(shop->adCoinButton.Get()), "+100");
  const int before = Profile::Gems();
  shop->adCoinButton->onClick.Invoke();
  ads->Answer(false);
  EXPECT_EQ(Profile::Gems(), before);
  // The same button is pressed again, which shows that a broken-off ad does not use up the offer.
  shop->adCoinButton->onClick.Invoke();
  ads->Answer(true);
  EXPECT_EQ(Profile::Gems(), before + 100);
}

TEST_F(Shop, TheShopStateLoadsTheShopSceneFromTheMainScreenButton) {
  // A playground has to exist first, or the null check at the end would prove nothing about the
  // scene change removing it.
  Zel::Playground::Instance();
  ASSERT_TRUE(Zel::UiButtonOpen::openShop);
  Zel::UiButtonOpen::openShop();
  EXPECT_TRUE(Until(
      [] {
        auto* canvas = Engine::SceneObject::Find("Canvas");
        return Engine::SceneManager::ActiveSceneName() == "Shop" && canvas &&
               canvas->GetComponent<Scene_Shop>();
      },
      10));
  EXPECT_NE(dynamic_cast<Zel::State_Shop*>(Lumora::GameManager::CurrentState.Get()), nullptr);
  EXPECT_EQ(Zel::ZelAnalytics::LastScene(), "shop");
  EXPECT_EQ(Zel::Playground::instance, nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Shop, BackLeavesTheShopForTheMainScreenAndItsRace) {
  Profile::SetLevel(6);
  Lumora::GameManager::OpenState<Zel::State_Main>();
  Frames(3);
  Zel::UiButtonOpen::openShop();
  Scene_Shop* shop = nullptr;
  // The shop is looked up afresh at each poll, so the pointer used below belongs to the scene that
  // is active when the wait ends.
  ASSERT_TRUE(Until(
      [&] {
        auto* canvas = Engine::SceneObject::Find("Canvas");
        shop = canvas ? canvas->GetComponent<Scene_Shop>() : nullptr;
        return Engine::SceneManager::ActiveSceneName() == "Shop" && shop;
      },
      10));
  Frames(2);
  shop->backButton->onClick.Invoke();
  EXPECT_TRUE(Until(
      [] {
        // State, scene and playground must all be in place at the same moment, so a half-finished
        // change does not pass.
        return dynamic_cast<Zel::State_Main*>(Lumora::GameManager::CurrentState.Get()) &&
               Engine::SceneManager::ActiveSceneName() == "Race" && Zel::Playground::instance;
      },
      10));
  EXPECT_EQ(Zel::ZelAnalytics::LastScene(), "main");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace ShopTest
