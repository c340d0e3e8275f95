/*
 * Drives the land screen the way a player would, with a simulated finger, and checks which state,
 * scene and popup come of it. The helpers open the screen, wait for its scene and then pause,
 * because the tutorial and the new-land announcement come up only after a delay. The camera glide
 * and the remembered camera position are static, so tests read and write them without an instance.
 * The last cases open the purchase popup directly and feed it an item, a gem balance and an ad
 * result by hand.
 */
#include "LandFixture.h"
#include "engine/render/Camera.h"
#include "frame/GameManager.h"
#include "game/flow/State_Main.h"
#include "game/meta/land/Popup_NewLandUnlocked.h"
#include "game/meta/land/Popup_UnlockConfirm.h"
#include "game/meta/land/State_Land.h"
#include "game/race/Playground.h"
#include "platform/loading/ZelAnalytics.h"

namespace LandTest {

using Lumora::GameManager;
using Zel::Land;
using Zel::Popup_UnlockConfirm;
using Zel::Profile;
using Zel::State_Land;

class LandScreen : public LandFixture {
 protected:
  // Waits until the land screen shows its land's scene.
  State_Land* WaitForLand(int id) {
    // The scene name, the live land and the absence of a popup are awaited together, since a new
    // state may be current before its scene is ready. A timeout marks the test failed but still
    // returns, so the result can be null and callers check it before using it.
    EXPECT_TRUE(Until(
        [id] {
          return Engine::SceneManager::ActiveSceneName() == "Land_" + std::to_string(id) &&
                 Land::current && GameManager::CurrentPopup() == nullptr;
        },
        10));
    return dynamic_cast<State_Land*>(GameManager::CurrentState.Get());
  }
  // The tutorial flag has to be written before the screen opens. The 1.1 second pause afterwards
  // is when the tutorial or an announcement appears, so tests that need the moment before it call
  // State_Land::Open and WaitForLand themselves.
  State_Land* OpenLand(bool tutorialDone = true) {
    Profile::SetLandTutorialDisplayed(tutorialDone);
    State_Land::Open();
    State_Land* land = WaitForLand(Land::LastUnlocked());
    Seconds(1.1);
    return land;
  }
  // Where a world point is on the screen.
  static glm::vec2 ScreenOf(const glm::vec3& world) {
    return glm::vec2(Engine::Camera::Main()->WorldToScreenPoint(world));
  }
  // Null both when no popup is open and when the open one is of another kind.
  static Popup_UnlockConfirm* Purchase() {
    return dynamic_cast<Popup_UnlockConfirm*>(GameManager::CurrentPopup());
  }
};

TEST_F(LandScreen, TheMainScreensLandButtonOpensTheLandAndBackGoesHome) {
  // The level is taken from the config rather than written as a number, so the test follows a
  // change of the unlock level.
  Profile::SetLevel(Zel::Config::UnlockFeatures().landUnlockLevel);
  auto* main = GameManager::OpenState<Zel::State_Main>();
  ASSERT_NE(main, nullptr);
  Frames(3);
  Zel::UiButtonOpen* button = nullptr;
  // There is no break, so the last button that leads to the land wins; with no match the pointer
  // stays null and the assertion below stops the test.
  for (auto* b : main->GetSceneObject()->GetComponentsInChildren<Zel::UiButtonOpen>())
    if (b->page == Zel::UiButtonOpen::Page::Land) button = b;
  ASSERT_NE(button, nullptr);
  button->Open();
  State_Land* land = WaitForLand(0);
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->LandId(), 0);
  EXPECT_EQ(Zel::Playground::instance, nullptr);
  EXPECT_TRUE(Profile::LandVisited());
  Seconds(1.1);
  EXPECT_EQ(Zel::ZelAnalytics::LastScene(), "land");

  Finger().Back();
  // All three conditions are needed: home is reached only when the main state, the race scene and
  // a new playground are back, and the playground was gone while the land showed.
  EXPECT_TRUE(Until(
      [] {
        return dynamic_cast<Zel::State_Main*>(GameManager::CurrentState.Get()) &&
               Engine::SceneManager::ActiveSceneName() == "Race" && Zel::Playground::instance;
      },
      10));
  EXPECT_EQ(Land::current, nullptr);
  // errors.front() is evaluated only when the check fails, which means the list is not empty, so
  // the message never reads from an empty container.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LandScreen, WithNoScreenBeforeItBackStillGoesHome) {
  // The state is opened straight through the manager, without the main screen or the map being
  // opened first, so Back has to fall back to the main state.
  GameManager::OpenState<State_Land>(true);
  WaitForLand(0);
  GameManager::CurrentState->Back();
  EXPECT_TRUE(Until(
      [] { return dynamic_cast<Zel::State_Main*>(GameManager::CurrentState.Get()) != nullptr; },
      5));
}

TEST_F(LandScreen, TheFirstVisitMakesThePlayerUnlockTheFirstItem) {
  State_Land* land = OpenLand(false);
  ASSERT_NE(land, nullptr);
  ASSERT_TRUE(land->TutorialShown());
  // While the tutorial shows, the drag area and the shop button are switched off, which leaves the
  // first item's button as the way forward.
  EXPECT_FALSE(land->playerController->GetSceneObject()->ActiveSelf());
  EXPECT_FALSE(land->shopButton->ActiveSelf());
  ASSERT_TRUE(land->unlockFirstItem->GetSceneObject()->ActiveInHierarchy());

  // The press lands on the building under the tutorial's button.
  Finger().Tap(CentreOf(land->unlockFirstItem.Get()));
  Frames(3);
  Popup_UnlockConfirm* popup = Purchase();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Shown(), popup->unlockItemView.Get());
  EXPECT_EQ(popup->Shown()->itemName->text, Zel::Lands::All()[0].items[0].titleName);
  // With the cancel button hidden, the popup's own buttons offer no way to decline the first
  // unlock.
  EXPECT_FALSE(popup->cancelButton->GetSceneObject()->ActiveSelf());
  EXPECT_TRUE(popup->tutorial[0]->ActiveSelf());
  // The tutorial counts as displayed as soon as the popup opens, before anything is bought, and
  // the normal controls return at the same moment.
  EXPECT_TRUE(Profile::LandTutorialDisplayed());
  EXPECT_FALSE(land->TutorialShown());
  EXPECT_TRUE(land->playerController->GetSceneObject()->ActiveSelf());

  Frames(30);
  Finger().Tap(CentreOf(popup->purchaseButtonByGems.Get()));
  Frames(40);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  // Index 0 is the first upgrade; an item with nothing bought reports -1.
  EXPECT_EQ(Item(0)->UpgradeIndex(), 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LandScreen, AGlideLeftFromADragStopsWhenTheTutorialShows) {
  Profile::SetLandTutorialDisplayed(false);
  State_Land::Open();
  State_Land* land = WaitForLand(0);
  ASSERT_NE(land, nullptr);
  ASSERT_FALSE(land->TutorialShown());
  // The finger has just flicked the land before the tutorial comes up.
  Zel::UiLandPlayerController::blendedDelta = glm::vec2(8, 0);
  Seconds(1.1);
  ASSERT_TRUE(land->TutorialShown());
  // The position is taken once the tutorial is up, because the camera may still glide before that.
  // Two more seconds must then leave it in place.
  const float x = Engine::Camera::Main()->GetTransform().Position().x;
  Seconds(2);
  EXPECT_NEAR(Engine::Camera::Main()->GetTransform().Position().x, x, 1e-3);
}

TEST_F(LandScreen, ATapClicksTheBuildingUnderTheFingerADragDoesNot) {
  OpenLand();
  LandItem* item = Item(0);
  // The aim is one unit above the locked visual's origin, so that the point falls on the building
  // rather than at its foot.
  const glm::vec2 at = ScreenOf(item->lockedVisual->GetTransform().Position() + glm::vec3(0, 1, 0));
  Finger().Press(at).Move(at + glm::vec2(200, 0), 10).Release();
  Frames(15);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  // The drag set the camera gliding; it settles before the tap.
  EXPECT_NE(Zel::UiLandPlayerController::blendedDelta, glm::vec2(0));
  Zel::UiLandPlayerController::blendedDelta = glm::vec2(0);
  Zel::UiLandPlayerController::blendedDeltaDest = glm::vec2(0);
  Frames(2);
  // The drag may have moved the camera, so the building's screen position is computed again; the
  // earlier point could now lie beside it.
  const glm::vec2 again =
      ScreenOf(item->lockedVisual->GetTransform().Position() + glm::vec3(0, 1, 0));
  Finger().Tap(again);
  Frames(3);
  ASSERT_NE(Purchase(), nullptr);
  // Answering no from the back key, as the pilot does.
  Finger().Back();
  Frames(40);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  // Still -1: leaving with the back key buys nothing.
  EXPECT_EQ(item->UpgradeIndex(), -1);
}

TEST_F(LandScreen, ATapAfterADragCutShortByTheTutorialStillClicks) {
  State_Land* land = OpenLand();
  ASSERT_NE(land, nullptr);
  LandItem* item = Item(0);
  // A function rather than a stored point, because the drag moves the camera between the first
  // press and the final tap.
  auto itemOnScreen = [item] {
    return ScreenOf(item->lockedVisual->GetTransform().Position() + glm::vec3(0, 1, 0));
  };
  const glm::vec2 at = itemOnScreen();
  // No Release here: the finger has to be still down when the tutorial hides the touch area.
  Finger().Press(at).Move(at + glm::vec2(200, 0), 10);
  Frames(12);
  ASSERT_TRUE(land->playerController->dragging);
  // The touch area goes away under the finger: its drag never ends there.
  land->ToggleTutorial(true);
  Finger().Release();
  Frames(3);
  // The controls return with the finger already up. A drag flag left over from before would make
  // the next tap count as part of that drag and open no popup.
  land->ToggleTutorial(false);
  Frames(2);
  Finger().Tap(itemOnScreen());
  Frames(3);
  EXPECT_NE(Purchase(), nullptr);
}

TEST_F(LandScreen, ANewlyOpenedLandIsAnnouncedOnceWithItsPreview) {
  // Granting the keys that land 1 requires makes it the last unlocked land, which is the one
  // OpenLand then waits for.
  Profile::EarnKeys(Zel::Land::GetRequiredKeys(1), "test", "test");
  OpenLand();
  auto* popup = dynamic_cast<Zel::Popup_NewLandUnlocked*>(GameManager::CurrentPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->newLand->sprite, Zel::Lands::All()[1].preview);
  EXPECT_EQ(Heard(Zel::Factory::Sounds().newLandUnlock), 1);
  popup->main->onClick.Invoke();
  Frames(40);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  // The screen is left and opened again with the same keys; the announcement must not come a
  // second time.
  GameManager::CurrentState->Back();
  Frames(5);
  OpenLand();
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
}

TEST_F(LandScreen, TheCameraStaysInItsRangeAtItsHeight) {
  // The camera config is put back to its default values, because the limits below are written as
  // plain numbers: 20 units each way and a height of 10.
  Zel::Config::StaticData().metaCamera = {};
  OpenLand();
  auto& t = Engine::Camera::Main()->GetTransform();
  for (glm::vec2 v : {glm::vec2(5000, 5000), glm::vec2(-5000, -5000), glm::vec2(4000, -4000)}) {
    // Speed and target are both set, so the push acts at full strength from the first frame
    // instead of building up. Each is far larger than the 40 unit range and drives the camera into
    // a corner.
    Zel::UiLandPlayerController::blendedDelta = v;
    Zel::UiLandPlayerController::blendedDeltaDest = v;
    Frames(5);
    const glm::vec3 p = t.Position();
    EXPECT_GE(p.x, -20);
    EXPECT_LE(p.x, 20);
    EXPECT_GE(p.z, -20);
    EXPECT_LE(p.z, 20);
    EXPECT_FLOAT_EQ(p.y, 10);
    // Both vectors have unit length, so a dot product of 1 means the same direction: 45 degrees
    // down, towards negative z.
    EXPECT_NEAR(glm::dot(t.Forward(), glm::normalize(glm::vec3(0, -1, -1))), 1, 1e-4);
    EXPECT_EQ(State_Land::cameraPosition, p);
  }
}

TEST_F(LandScreen, TheShopButtonWaitsForTheShopLevel) {
  const int shopLevel = Zel::Config::UnlockFeatures().shopUnlockLevel;
  // One level below the threshold and the threshold itself, so both sides of the comparison are
  // covered.
  for (int level : {shopLevel - 1, shopLevel}) {
    SCOPED_TRACE(level);
    LandContext row;
    Profile::SetLevel(level);
    State_Land* land = OpenLand();
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->shopButton->ActiveSelf(), level >= shopLevel);
  }
}

TEST_F(LandScreen, ThePurchasePopupShowsTheItemsPanelAndItsNextLevel) {
  LandConfig config = Zel::Lands::All()[0];
  Land::config = config;
  const auto& factory = config.roadFactory;
  // The level is the index of the owned upgrade. At -1 nothing is built: the panel shows upgrade 0
  // and its price. At 0 the panel shows upgrade 0 as owned, the price of upgrade 1, and the gain
  // in gems from 0 to 1.
  struct Case {
    int level;
    bool upgradePanel;
  };
  for (const Case& c : {Case{-1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.level);
    auto* popup = GameManager::OpenPopup<Popup_UnlockConfirm>();
    ASSERT_NE(popup, nullptr);
    popup->Setup(factory, c.level, nullptr);
    Frames(2);
    auto* view = popup->Shown();
    ASSERT_EQ(view, c.upgradePanel ? popup->upgradeItemView.Get() : popup->factoryView.Get());
    EXPECT_TRUE(view->holder->ActiveSelf());
    // The choice of 0 also keeps -1 from being cast to size_t, where it would become a huge index.
    const auto& shown = factory.upgrades[static_cast<size_t>(c.upgradePanel ? c.level : 0)];
    EXPECT_EQ(view->rewardGems->text, std::to_string(shown.rewardGems));
    EXPECT_EQ(view->timer->text, Popup_UnlockConfirm::LongTime(shown.rewardDelay));
    EXPECT_EQ(view->rewardGemsPlus->GetSceneObject()->ActiveSelf(), c.upgradePanel);
    if (c.upgradePanel) {
      EXPECT_EQ(view->rewardGemsPlus->text,
                "+" + std::to_string(factory.upgrades[1].rewardGems - shown.rewardGems));
    }
    EXPECT_EQ(Caption(popup->purchaseButtonByGems.Get()),
              std::to_string(factory.upgrades[static_cast<size_t>(c.level + 1)].price));
    EXPECT_FALSE(popup->purchaseButtonByAd->GetSceneObject()->ActiveSelf());
    popup->Close(false);
    Frames(40);
  }
}

TEST_F(LandScreen, ShortOfGemsThePopupOffersAnAdForThem) {
  Profile::SetLandTutorialDisplayed(true);
  SetGems(5);
  int answers = 0;
  auto* popup = GameManager::OpenPopup<Popup_UnlockConfirm>();
  ASSERT_NE(popup, nullptr);
  LandConfig::Item item;
  item.upgrades = {Upgrade{"a", 20, 300, 1, 0}};
  // A yes adds 1 and a no adds 100, so a final total of 1 proves exactly one yes and not a single
  // no.
  popup->Setup(item, -1, [&](bool yes) { answers += yes ? 1 : 100; });
  Frames(2);
  auto* gems = popup->purchaseButtonByGems.Get();
  auto* ad = popup->watchAdButton.Get();
  EXPECT_FALSE(ad->GetSceneObject()->ActiveSelf());
  // Pressing buy with 5 gems against a price of 20 reports no answer; it disables the button and
  // brings up the ad offer instead.
  gems->onClick.Invoke();
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(gems->IsInteractable());
  ASSERT_TRUE(ad->GetSceneObject()->ActiveSelf());
  EXPECT_EQ(Caption(ad), "+" + std::to_string(Zel::Config::CustomAdPlaces().landGems.reward));

  ad->onClick.Invoke();
  EXPECT_FALSE(ad->IsInteractable());
  // An ad that was not watched to the end pays nothing and lets the player try again.
  ads->Answer(false);
  EXPECT_TRUE(ad->IsInteractable());
  EXPECT_EQ(Profile::Gems(), 5);

  // The reward is changed while the popup is open, and the payment follows the new value: 5 + 25 =
  // 30, enough for the price of 20.
  Zel::Config::CustomAdPlaces().landGems.reward = 25;
  ad->onClick.Invoke();
  ads->Answer(true);
  EXPECT_EQ(Profile::Gems(), 30);
  EXPECT_FALSE(ad->IsInteractable());
  // The ad button is disabled at once but hidden only after a short delay, and buying is checked
  // once that has passed.
  Seconds(0.8);
  EXPECT_FALSE(ad->GetSceneObject()->ActiveSelf());
  EXPECT_TRUE(gems->IsInteractable());
  gems->onClick.Invoke();
  EXPECT_EQ(answers, 1);
}

TEST_F(LandScreen, GemsOfAnAdWatchedForThePopupArePaidAfterItCloses) {
  Profile::SetLandTutorialDisplayed(true);
  SetGems(5);
  auto* popup = GameManager::OpenPopup<Popup_UnlockConfirm>();
  ASSERT_NE(popup, nullptr);
  LandConfig::Item item;
  item.upgrades = {Upgrade{"a", 20, 300, 1, 0}};
  popup->Setup(item, -1, nullptr);
  Frames(2);
  popup->purchaseButtonByGems->onClick.Invoke();
  popup->watchAdButton->onClick.Invoke();
  // The player backs out while the ad plays; the ad still ends watched.
  popup->Back();
  Frames(40);
  // The popup must be gone before the ad is answered; otherwise the test would not show that the
  // payment works without it.
  ASSERT_EQ(GameManager::CurrentPopup(), nullptr);
  ads->Answer(true);
  EXPECT_EQ(Profile::Gems(), 5 + Zel::Config::CustomAdPlaces().landGems.reward);
}

}  // namespace LandTest
