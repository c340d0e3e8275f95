/*
 * Tests how land items are unlocked, upgraded and collected from, and how the land, its popups and
 * its theme follow. The item tests build a LandConfig, add the skus that should already be owned,
 * call LoadLand, then act through OnColliderMouseUpAsButton or Buy and read the outcome from the
 * visuals, Profile and the recorded sounds. Ownership is kept by sku in Profile, so what is added
 * before LoadLand decides the level an item starts at. Reward waits are kept under each item's
 * timerId and are moved on with PassSeconds. Ad purchases and cinema rewards stay open until the
 * test calls ads->Answer.
 */
#include <set>

#include "LandFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Material.h"
#include "engine/core/World.h"
#include "engine/device/KeyValueStore.h"
#include "frame/GameManager.h"
#include "frame/Messages.h"
#include "frame/Popup_Confirm.h"
#include "game/data/info/PlayInfo.h"
#include "game/meta/land/LandItemHint.h"
#include "game/meta/land/Popup_LandItemTimer.h"
#include "game/meta/land/Popup_UnlockConfirm.h"
#include "game/meta/shop/Popup_ShopTheme.h"

namespace LandTest {

using Lumora::GameManager;
using Lumora::Online::Timer;
using Zel::Land;
using Zel::Popup_UnlockConfirm;
using Zel::Profile;

// Buy takes a purchase from the click to the answer. For an ad item a yes only requests the ad, so
// the test must still call ads->Answer before the level is granted.
class LandItems : public LandFixture {
 protected:
  // Clicks an item and answers its purchase popup.
  void Buy(LandItem* item, int click, bool yes = true) {
    item->OnColliderMouseUpAsButton(click);
    auto* popup = dynamic_cast<Popup_UnlockConfirm*>(GameManager::CurrentPopup());
    // A failed ASSERT returns from Buy alone; the calling test runs on, so a missing popup can
    // cause further failures after this one.
    ASSERT_NE(popup, nullptr);
    popup->Close(yes);
    // Closing is not finished at once: these frames let the answer take effect and the popup leave
    // before the test looks at CurrentPopup or clicks again.
    Frames(40);
  }
};

TEST(LandTimeForms, ShortLongAndTimerText) {
  struct Case {
    int seconds;
    const char *shortForm, *longForm, *timer;
  };
  // The short and long forms keep the largest unit and drop the rest, and the long form has no
  // days: 90061 is 86400 + 3600 + 60 + 1, so it reads 1d but 25 hours. Below a minute both give
  // the bare number. A negative time stays negative in those two, while the timer text stops at
  // zero.
  for (const Case& c :
       {Case{90061, "1d", "25 hours", "1d 1h 1m 1s"}, Case{7200, "2h", "2 hours", "2h 0m 0s"},
        Case{3725, "1h", "1 hour", "1h 2m 5s"}, Case{300, "5m", "5 minutes", "0d 0h 5m 0s"},
        Case{125, "2m", "2 minutes", "0d 0h 2m 5s"}, Case{59, "59", "59", "0d 0h 0m 59s"},
        Case{45, "45", "45", "0d 0h 0m 45s"}, Case{-3, "-3", "-3", "0d 0h 0m 0s"}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(LandItem::ShortTime(c.seconds), c.shortForm);
    EXPECT_EQ(Popup_UnlockConfirm::LongTime(c.seconds), c.longForm);
    EXPECT_EQ(Zel::Popup_LandItemTimer::TimerText(c.seconds), c.timer);
  }
}

TEST_F(LandItems, NewestOpenLandAndWhatTheNextOneNeeds) {
  struct Case {
    int keys, last, nextRequired;
  };
  // Use replaces the land list, so the expected values depend on these thresholds of 0, 5 and 10
  // keys and not on the assets.
  Zel::Lands::Use({LandConfig{nullptr, 0}, LandConfig{nullptr, 5}, LandConfig{nullptr, 10}});
  // The rows sit on both sides of each threshold: 4 keys still leave land 0 as the newest, 5 open
  // land 1, 9 change nothing and 10 open land 2. After the last land there is no next one, and the
  // required keys are -1.
  for (const Case& c :
       {Case{0, 0, 5}, Case{4, 0, 5}, Case{5, 1, 10}, Case{9, 1, 10}, Case{10, 2, -1}}) {
    SCOPED_TRACE(c.keys);
    // Spending the whole balance first makes the count exactly c.keys; otherwise the keys of
    // earlier rows would add up.
    Profile::SpendKeys(Profile::Keys(), "test", "test");
    Profile::EarnKeys(c.keys, "test", "test");
    EXPECT_EQ(Land::LastUnlocked(), c.last);
    EXPECT_EQ(Land::GetRequiredKeys(Land::LastUnlocked() + 1), c.nextRequired);
  }
  // When even the first land needs more keys than the player has, no land is open and the result
  // is -1, not 0.
  Zel::Lands::Use({LandConfig{nullptr, 3}});
  Profile::SpendKeys(Profile::Keys(), "test", "test");
  EXPECT_EQ(Land::LastUnlocked(), -1);
}

TEST_F(LandItems, LandAssetsReadTheirItemsAndNeverLowerTheKeys) {
  const auto& lands = Zel::Lands::All();
  ASSERT_EQ(lands.size(), 6u);
  // Declared outside the loop so that timer ids are compared across lands too. Waits are looked up
  // by this id, so two items with the same one would share a single wait.
  std::set<int> timers;
  for (size_t i = 0; i < lands.size(); ++i) {
    SCOPED_TRACE(i);
    const LandConfig& land = lands[i];
    if (i > 0) {
      // Equal requirements are allowed, a drop is not. The first land has no predecessor to
      // compare with.
      EXPECT_GE(land.requieredKeys, lands[i - 1].requieredKeys);
    }
    EXPECT_NE(land.preview, nullptr);
    EXPECT_FALSE(land.roadFactory.themes.empty());
    // The file's levels replace the single default level, they are not added to it.
    for (const auto* item : {static_cast<const LandConfig::Item*>(&land.cinema),
                             static_cast<const LandConfig::Item*>(&land.roadFactory)}) {
      EXPECT_EQ(item->upgrades.size(), 3u);
      EXPECT_TRUE(timers.insert(item->timerId).second) << "timer " << item->timerId;
    }
    for (const auto& item : land.items) {
      EXPECT_EQ(item.upgrades.size(), 3u);
      EXPECT_FALSE(item.upgrades[0].sku.empty());
      EXPECT_TRUE(timers.insert(item.timerId).second) << "timer " << item.timerId;
    }
  }
  const auto& item = lands[0].items[0];
  // -1 is the UpgradeIndex of a locked item, so GetUpgrade has to accept it and return null, just
  // as it does for 3, one past the last of three levels.
  EXPECT_EQ(item.GetUpgrade(-1), nullptr);
  EXPECT_EQ(item.GetUpgrade(3), nullptr);
  EXPECT_EQ(item.GetUpgrade(2), &item.upgrades[2]);
}

TEST_F(LandItems, GemLevelsUnlockThenUpgradeWhileTheFirstRewardRunsUp) {
  // The fields are the sku, the price in gems, the seconds until the reward, and the gems and keys
  // it pays. The levels differ in price, delay and reward, so a mix-up between them shows in the
  // numbers below.
  const Upgrade a{"a", 10, 300, 5, 0}, b{"b", 20, 600, 9, 0};
  LoadLand(0, WithFirstItem({a, b}));
  LandItem* item = Item(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->UpgradeIndex(), -1);
  EXPECT_TRUE(Shown(item->lockedVisual));
  EXPECT_FALSE(Shown(item->itemVisuals[0]));
  // Upgrade and collect mean nothing on a locked item.
  item->OnColliderMouseUpAsButton(LandItem::Upgrade);
  item->OnColliderMouseUpAsButton(LandItem::Collect);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);

  const int gems = Profile::Gems();
  Buy(item, LandItem::Unlock);
  EXPECT_EQ(item->UpgradeIndex(), 0);
  EXPECT_TRUE(Profile::Items::Exist("a"));
  EXPECT_EQ(Profile::Gems(), gems - 10);
  EXPECT_EQ(Heard(Zel::Factory::Sounds().landItemUnlock), 1);
  EXPECT_EQ(vibrations, std::vector<int>{Zel::Config::StaticData().vibration.landItemUnlock});
  // The reference itself is empty here, so the locked visual is gone and not merely switched off
  // as the other visuals are.
  EXPECT_FALSE(item->lockedVisual);
  EXPECT_TRUE(Shown(item->itemVisuals[0]));
  // The first reward comes rewardDelay seconds after the item is first seen unlocked; until
  // then the next level is on offer.
  EXPECT_TRUE(Shown(item->upgradeVisual));
  EXPECT_FALSE(Shown(item->rewardVisualGem));
  EXPECT_TRUE(Shown(item->timePack));
  // 297 of the 300 seconds leave the reward hidden; the 3 that follow make it due.
  PassSeconds(297);
  EXPECT_FALSE(Shown(item->rewardVisualGem));
  PassSeconds(3);
  EXPECT_TRUE(Shown(item->rewardVisualGem));
  EXPECT_FALSE(Shown(item->rewardVisualKey));
  EXPECT_FALSE(Shown(item->upgradeVisual));
  EXPECT_FALSE(Shown(item->timePack));
  // A waiting reward comes first: the upgrade click is refused.
  item->OnColliderMouseUpAsButton(LandItem::Upgrade);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  item->OnColliderMouseUpAsButton(LandItem::Collect);
  // Refreshes the visuals directly, so the upgrade offer is back without waiting for the item's
  // own refresh.
  item->Refresh();
  ASSERT_TRUE(Shown(item->upgradeVisual));

  Buy(item, LandItem::Upgrade);
  EXPECT_EQ(item->UpgradeIndex(), 1);
  // 10 paid for level a, 5 collected from it, 20 paid for level b: 25 gems fewer than at the
  // start.
  EXPECT_EQ(Profile::Gems(), gems - 10 + 5 - 20);
  EXPECT_EQ(Heard(Zel::Factory::Sounds().landItemUpgrade), 1);
  EXPECT_EQ(vibrations.back(), Zel::Config::StaticData().vibration.landItemUpgrade);
  EXPECT_TRUE(Shown(item->itemVisuals[1]));
  EXPECT_FALSE(Shown(item->itemVisuals[0]));
  // The last level: no upgrade is offered again; the running wait keeps its length.
  EXPECT_FALSE(Shown(item->upgradeVisual));
  // This wait began with the collect at level a, so it cannot exceed 300. Had the upgrade
  // restarted it, the 600 of level b would show here.
  EXPECT_GT(item->RemainSeconds(), 290);
  EXPECT_LE(item->RemainSeconds(), 300);
}

TEST_F(LandItems, TooFewGemsOrANoBuyNothing) {
  LoadLand(0, WithFirstItem({Upgrade{"a", 1000, 300, 5, 0}}));
  LandItem* item = Item(0);
  // A no must leave the item locked. The price of 1000 does not keep the offer from opening; the
  // gems are checked only after a yes.
  Buy(item, LandItem::Unlock, false);
  EXPECT_EQ(item->UpgradeIndex(), -1);
  // Confirmed without the gems (they went between the offer and the answer).
  Buy(item, LandItem::Unlock, true);
  EXPECT_EQ(item->UpgradeIndex(), -1);
  EXPECT_FALSE(Profile::Items::Exist("a"));
  // The purchase popup has closed by now, and the message about the gems has taken its place as
  // the current popup.
  auto* confirm = dynamic_cast<Lumora::Popup_Confirm*>(GameManager::CurrentPopup());
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->descLabel->text, "Not enough gems!");
  EXPECT_TRUE(landSounds.empty() || Heard(Zel::Factory::Sounds().landItemUnlock) == 0);
}

TEST_F(LandItems, AdItemsLevelUpOnlyOnACompletedAd) {
  LoadLand(0, WithFirstItem({Upgrade{"a", 10, 300, 5, 0}, Upgrade{"b", 10, 300, 5, 0}},
                            LandConfig::PurchaseType::Ad));
  LandItem* item = Item(0);
  const int gems = Profile::Gems();
  Buy(item, LandItem::Unlock);
  // The yes has only queued an ad; nothing is granted until it is answered.
  ASSERT_EQ(ads->pending.size(), 1u);
  ads->Answer(false);
  Frames(40);
  EXPECT_EQ(item->UpgradeIndex(), -1);
  EXPECT_FALSE(Profile::Items::Exist("a"));
  // An ad that was broken off must not start a reward wait either.
  EXPECT_TRUE(Timer::data.empty());

  Buy(item, LandItem::Unlock);
  ads->Answer(true);
  Frames(40);
  EXPECT_EQ(item->UpgradeIndex(), 0);
  EXPECT_TRUE(Profile::Items::Exist("a"));
  // The level has a price of 10, but an item of type Ad never charges it.
  EXPECT_EQ(Profile::Gems(), gems);
  EXPECT_EQ(Heard(Zel::Factory::Sounds().landItemUnlock), 1);
  Buy(item, LandItem::Upgrade);
  ads->Answer(true);
  Frames(40);
  EXPECT_EQ(item->UpgradeIndex(), 1);
  EXPECT_EQ(Heard(Zel::Factory::Sounds().landItemUpgrade), 1);
}

TEST_F(LandItems, AnAdWatchedPaysEvenWhenTheLandWasLeftMeanwhile) {
  LandConfig config = WithFirstItem({Upgrade{"a", 10, 300, 5, 0}}, LandConfig::PurchaseType::Ad);
  Profile::Items::Add(config.cinema.upgrades[0].sku);
  LoadLand(0, config);
  LandItem* cinema = Item(config.cinema.id);
  Buy(Item(0), LandItem::Unlock);
  PassSeconds(config.cinema.upgrades[0].rewardDelay);
  cinema->OnColliderMouseUpAsButton(LandItem::Collect);
  // Both ads are open together, one for unlocking item 0 and one for the cinema's reward.
  ASSERT_EQ(ads->pending.size(), 2u);
  const int gems = Profile::Gems();
  // Back out of the land while the ads play.
  Engine::World::Get().Destroy(Land::current->GetSceneObject());
  Frames(2);
  ads->Answer(true);
  ads->Answer(true);
  Frames(2);
  // The items went with the land, so the pointers taken above must not be used any more. The
  // checks read Profile and the timer by its id instead.
  EXPECT_TRUE(Profile::Items::Exist("a"));
  EXPECT_EQ(Profile::Gems(), gems + Zel::Config::CustomAdPlaces().cinema.reward);
  EXPECT_GT(Timer::GetRemainSeconds(config.cinema.timerId, 1), 0);
}

TEST_F(LandItems, CollectingPaysTheLevelAndRestartsItsTimer) {
  struct Case {
    int gems, keys;
    bool marker;
  };
  for (const Case& c : {Case{7, 0, true}, Case{0, 2, true}, Case{4, 1, true}, Case{0, 0, false}}) {
    // Packs the row into one number for the failure message: 41 means 4 gems and 1 key.
    SCOPED_TRACE(c.gems * 10 + c.keys);
    LandContext row;
    LandConfig config = WithFirstItem({Upgrade{"a", 10, 300, c.gems, c.keys}});
    // Owned before the scene loads, so the item starts at its first level without a purchase.
    Profile::Items::Add("a");
    LoadLand(0, config);
    LandItem* item = Item(0);
    // 400 seconds are well past the delay of 300, so a reward that exists is due.
    PassSeconds(400);
    EXPECT_EQ(Shown(item->rewardVisualGem), c.gems > 0);
    EXPECT_EQ(Shown(item->rewardVisualKey), c.keys > 0);
    const int gems = Profile::Gems(), keys = Profile::Keys();
    item->OnColliderMouseUpAsButton(LandItem::Collect);
    EXPECT_EQ(Profile::Gems(), gems + c.gems);
    EXPECT_EQ(Profile::Keys(), keys + c.keys);
    EXPECT_FALSE(Shown(item->rewardVisualGem));
    EXPECT_FALSE(Shown(item->rewardVisualKey));
    // Nothing to pay: the reward is never collected and its wait never restarts.
    EXPECT_EQ(item->RemainSeconds() > 0, c.marker);
  }
}

TEST_F(LandItems, TheCinemaPaysTheAdPlaceGemsWhenTheAdIsWatched) {
  LandConfig config = Zel::Lands::All()[0];
  Profile::Items::Add(config.cinema.upgrades[0].sku);
  LoadLand(0, config);
  LandItem* cinema = Item(config.cinema.id);
  ASSERT_NE(cinema, nullptr);
  ASSERT_TRUE(cinema->isCinema);
  EXPECT_TRUE(Shown(cinema->cinemaOff));
  EXPECT_FALSE(Shown(cinema->rewardVisualAd));
  PassSeconds(config.cinema.upgrades[0].rewardDelay);
  EXPECT_TRUE(Shown(cinema->rewardVisualAd));
  EXPECT_TRUE(Shown(cinema->cinemaOn));
  EXPECT_FALSE(Shown(cinema->rewardVisualGem));

  const int gems = Profile::Gems();
  cinema->OnColliderMouseUpAsButton(LandItem::Collect);
  ads->Answer(false);
  EXPECT_EQ(Profile::Gems(), gems);
  // A broken-off ad does not use up the reward, so the same one can be collected again right
  // below.
  EXPECT_TRUE(cinema->RewardReady());
  cinema->OnColliderMouseUpAsButton(LandItem::Collect);
  ads->Answer(true);
  // The amount comes from the ad place's configuration and not from the gems of the cinema's
  // level.
  EXPECT_EQ(Profile::Gems(), gems + Zel::Config::CustomAdPlaces().cinema.reward);
  EXPECT_FALSE(Shown(cinema->rewardVisualAd));
  EXPECT_FALSE(Shown(cinema->cinemaOn));
  EXPECT_TRUE(Shown(cinema->cinemaOff));
  EXPECT_FALSE(cinema->RewardReady());
}

// Counts the upgrade messages that reach the land screen.
class UpgradeListener : public Engine::Component, public Lumora::IMessages {
 public:
  int heard = 0;
  void OnMessage(const Lumora::Messages::Param& p) override {
    // Adds 1 for a matching message and 0 for any other.
    heard += p.Is(Zel::GameMessage::OnUpgrede);
  }
};

TEST_F(LandItems, ACompleteLandCelebratesAtOnceOrWithItsLastPurchase) {
  LandConfig config = WithFirstItem({Upgrade{"a", 10, 300, 5, 0}});
  // Own covers the levels in config.items only, not those of the cinema or the road factory.
  Own(config);
  LoadLand(0, config);
  EXPECT_TRUE(Land::current->finalParticle->GetSceneObject()->ActiveSelf());
  EXPECT_TRUE(Land::current->finalParticle->IsPlaying());

  // Everything owned but the first item's level, in a process of its own.
  LandContext second;
  Own(config);
  // The order matters: Own has already added the old sku, and renaming it afterwards leaves
  // exactly one level missing. Renamed first, the land would be complete on loading.
  config.items[0].upgrades[0].sku = "last";
  ASSERT_FALSE(Profile::Items::Exist("last"));
  Engine::SceneObject* screen = Engine::SceneObject::Create("Screen");
  // LoadLand loads a scene, and without this the screen and its listener would go with the old
  // one.
  screen->SetKeepAcrossLoads(true);
  GameManager::CurrentState = screen->AddComponent<Lumora::GameState>();
  auto* listener = screen->AddComponent<UpgradeListener>();
  LoadLand(0, config);
  EXPECT_FALSE(Land::current->finalParticle->GetSceneObject()->ActiveSelf());
  Buy(Item(0), LandItem::Unlock);
  EXPECT_TRUE(Land::current->finalParticle->IsPlaying());
  EXPECT_EQ(listener->heard, 1);
}

TEST_F(LandItems, TheHintGoesForGoodWithTheFirstClick) {
  LoadLand(0);
  auto* hint = Item(0)->GetComponent<Zel::LandItemHint>();
  ASSERT_NE(hint, nullptr);
  ASSERT_FALSE(hint->hidesOfterClick.empty());
  EXPECT_TRUE(Shown(hint->hidesOfterClick[0]));
  hint->OnColliderMouseUpAsButton(LandItem::Unlock);
  EXPECT_FALSE(Shown(hint->hidesOfterClick[0]));
  // The default asked for is 1, so a 0 can only come from a value that the click stored.
  EXPECT_EQ(Engine::KeyValueStore::Main().GetInt(hint->Key(), 1), 0);
  GameManager::ClosePopup(true);
  LoadLand(0);
  // Loading replaced the scene's objects, so the hint has to be looked up again; the old pointer
  // belongs to the previous land.
  hint = Item(0)->GetComponent<Zel::LandItemHint>();
  EXPECT_FALSE(Shown(hint->hidesOfterClick[0]));
}

TEST_F(LandItems, TheRoadFactorySwitchesTheLandsTheme) {
  LandConfig config = Zel::Lands::All()[0];
  Profile::Items::Add(config.roadFactory.upgrades[0].sku);
  LoadLand(0, config);
  LandItem* factory = Item(config.roadFactory.id);
  ASSERT_NE(factory, nullptr);
  EXPECT_TRUE(Shown(factory->themeVisual));
  factory->OnColliderMouseUpAsButton(LandItem::ChooseTheme);
  auto* popup = dynamic_cast<Zel::Popup_ShopTheme*>(GameManager::CurrentPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->themes, config.roadFactory.themes);

  auto& shared = Zel::Factory::Themes::LandMaterials();
  ASSERT_FALSE(shared.empty());
  // Set before the callback runs, since the callback takes no argument and the land picks up its
  // theme from here.
  Zel::PlayInfo::themeId = 2;
  ASSERT_TRUE(popup->onThemeChanged);
  popup->onThemeChanged();
  EXPECT_EQ(Heard(Zel::Factory::Sounds().themeSwitch), 1);
  EXPECT_TRUE(factory->newThemeParticle->IsPlaying());
  const auto theme = Zel::Factory::Themes::Get(2);
  // The loop below indexes both lists together, so a difference in length has to stop the test
  // first.
  ASSERT_EQ(theme.landMaterials.size(), shared.size());
  for (size_t i = 0; i < shared.size(); ++i)
    EXPECT_EQ(shared[i]->Colours(), theme.landMaterials[i]->Colours()) << i;
}

TEST_F(LandItems, AThemeShortOfLandMaterialsLeavesTheLandAsItIs) {
  auto& shared = Zel::Factory::Themes::LandMaterials();
  ASSERT_FALSE(shared.empty());
  Zel::PlayInfo::themeId = 1;
  Land::SetupMaterials();
  const auto before = shared[0]->Colours();
  // Makes sure that theme 2 would change the colour; with equal colours the final check would pass
  // even if the theme had been applied.
  ASSERT_NE(Zel::Factory::Themes::Get(2).landMaterials[0]->Colours(), before);
  // One extra shared material leaves theme 2 a material short. SetupMaterials must then change
  // none of them, not even the first, which has a counterpart.
  shared.push_back(std::make_shared<Engine::Material>("Unlit"));
  Zel::PlayInfo::themeId = 2;
  Land::SetupMaterials();
  // The list is a reference to the shared one, so the extra entry has to come out again or it
  // would stay for later users.
  shared.pop_back();
  EXPECT_EQ(shared[0]->Colours(), before);
}

TEST_F(LandItems, TheTimerPopupCountsDownAndClosesWhenTheRewardIsDue) {
  LandConfig config = WithFirstItem({Upgrade{"a", 10, 3725, 5, 0}});
  Profile::Items::Add("a");
  LoadLand(0, config);
  Item(0)->OnColliderMouseUpAsButton(LandItem::ShowTimer);
  auto* popup = dynamic_cast<Zel::Popup_LandItemTimer*>(GameManager::CurrentPopup());
  ASSERT_NE(popup, nullptr);
  Frames(2);
  EXPECT_EQ(popup->timer->text, "1h 2m 5s");
  // 3725 - 3599 leaves 126 seconds, and the 1.1 seconds that follow bring the text to 125, which
  // is 2m 5s.
  Lumora::DeviceClock::Shift(3599);
  Seconds(1.1);
  EXPECT_EQ(popup->timer->text, "0d 0h 2m 5s");
  // About 5 seconds are left, and the popup has to close by itself, with no click and no further
  // shift.
  Lumora::DeviceClock::Shift(120);
  EXPECT_TRUE(Until([] { return GameManager::CurrentPopup() == nullptr; }, 5));
}

// Lands are found by the id their file bears, not by their position in the folder.
TEST_F(LandItems, LandsAreFoundByTheirFileId) {
  auto saved = Lumora::ResourceEx::instance;
  // Called for its effect: the next line dereferences the instance, so it has to exist by then.
  // The pointer was saved before this, so the end of the test restores exactly what was there.
  Lumora::ResourceEx::Instance();
  // Works on a copy, so clearing the file list leaves the saved index as it was.
  auto index = std::make_shared<Lumora::ResourceEx>(*Lumora::ResourceEx::instance);
  index->files.clear();
  for (auto [id, file] : {std::pair{3, "Land_1"}, {7, "Land_4"}})
    index->files.push_back(
        {std::string("Game/Lands/") + file, "Game/Lands/", file, {"Land"}, {id}});
  Lumora::ResourceEx::instance = index;
  // Drops the lands already read, so that the lookups below go through the replaced index.
  Zel::Lands::ClearCache();
  EXPECT_EQ(Zel::Lands::Get(3).requieredKeys, 10);
  EXPECT_EQ(Zel::Lands::Get(7).requieredKeys, 70);
  // 1 would be a valid position in this list of two, but no file bears that id, so Get throws
  // instead of returning a neighbour.
  EXPECT_THROW(Zel::Lands::Get(1), std::runtime_error);
  Lumora::ResourceEx::instance = saved;
  // Clears again after the index is restored; otherwise the two lands read here would stay cached
  // for later tests.
  Zel::Lands::ClearCache();
}

}  // namespace LandTest
