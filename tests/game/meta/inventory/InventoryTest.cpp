#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/flow/ScreenPilot.h"
#include "game/flow/State_Main.h"
#include "game/meta/Inventory.h"
#include "game/meta/inventory/InventoryComponents.h"
#include "game/meta/inventory/Popup_InventoryReward.h"
#include "game/meta/inventory/UIInventory.h"
#include "services/ad/Ad.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/ScriptedAds.h"
#include "tests/support/OffscreenShot.h"

namespace InventoryTest {

using Lumora::GameManager;
using Zel::Inventory;
using Zel::Popup_InventoryReward;
using Zel::Profile;
using Zel::UIInventory;

using TestSupport::ScriptedAds;

// The flow context with scripted ads, a new player's profile and the steps 3 and 8; table rows
// take an InventoryContext each.
class InventoryContext : public FlowTest::FlowContext {
 public:
  InventoryContext() {
    ads = std::make_shared<ScriptedAds>();
    Infrastructure::Ad::Initialize(ads);
    Infrastructure::Ad::OnValidateAdPlace = [](const Infrastructure::Ad::Place&) { return true; };
    Profile::StartFirstSession();
    Zel::Config::Inventory().neededWinsCount = {3, 8};
    UIInventory::lastPercent = -1;
    heroes = Inventory::Heroes();
  }

  void At(int step, int wins) {
    Profile::SetInventoryStep(step);
    Profile::SetWinCount(wins);
  }
  void OwnAllHeroesBut(size_t left) {
    for (size_t i = left; i < heroes.size(); ++i) Profile::AddHero(heroes[i]);
  }
  UIInventory* OpenMain() {
    main = GameManager::OpenState<Zel::State_Main>();
    EXPECT_NE(main, nullptr);
    Frames(3);
    Engine::Transform* t = main ? main->GetTransform().Find("Inventory") : nullptr;
    EXPECT_NE(t, nullptr);
    return t ? t->GetSceneObject()->GetComponent<UIInventory>() : nullptr;
  }
  static Popup_InventoryReward* Reward() {
    return dynamic_cast<Popup_InventoryReward*>(GameManager::CurrentPopup());
  }
  // Waits out the scene-loading popup until the reward popup is on top.
  bool UntilReward() {
    return Until([] { return Reward() != nullptr; }, 5);
  }
  void Press(Engine::UI::Button* button) {
    Finger().Tap(CentreOf(button));
    Frames(2);
  }

  std::shared_ptr<ScriptedAds> ads;
  std::vector<int> heroes;
  Zel::State_Main* main = nullptr;
};

class InventoryFixture : public ::testing::Test, public InventoryContext {};

TEST_F(InventoryFixture, StepsAndOwnedHeroesDecideWhetherTheBarExistsAndIsReady) {
  ASSERT_GE(heroes.size(), 2u);
  struct Case {
    int step, wins;
    size_t unowned;
    bool exist, ready;
  };
  for (Case c : {Case{0, 0, 99, true, false}, Case{0, 3, 99, true, true},
                 Case{0, 4, 99, true, false},  // past the target without meeting it
                 Case{1, 8, 99, true, true}, Case{1, 8, 1, true, true},
                 Case{2, 8, 99, false, false},   // the steps ran out
                 Case{0, 3, 0, false, true}}) {  // every inventory hero owned
    SCOPED_TRACE(testing::Message() << c.step << " " << c.wins << " " << c.unowned);
    InventoryContext row;
    row.At(c.step, c.wins);
    row.OwnAllHeroesBut(std::min(c.unowned, row.heroes.size()));
    EXPECT_EQ(Inventory::Exist(), c.exist);
    EXPECT_EQ(Inventory::IsReady(), c.ready);
  }
}

TEST_F(InventoryFixture, PercentToNextCountsFromThePreviousTarget) {
  struct Case {
    int step, wins;
    float percent;
  };
  for (Case c : {Case{1, 5, 0.4f}, Case{1, 3, 0}, Case{1, 8, 1}, Case{0, 0, 0}, Case{0, 3, 1},
                 Case{0, 1, 1 / 3.0f}, Case{2, 9, 0}, Case{-1, 2, 0}}) {
    SCOPED_TRACE(testing::Message() << c.step << " " << c.wins);
    EXPECT_FLOAT_EQ(Inventory::PercentToNext(c.step, c.wins), c.percent);
  }
  EXPECT_EQ(UIInventory::PercentText(0.4f), "40%");
  EXPECT_EQ(UIInventory::PercentText(0.401f), "41%");
  EXPECT_EQ(UIInventory::PercentText(1 / 3.0f), "34%");
  EXPECT_EQ(UIInventory::PercentText(0), "0%");
  // Two equal targets in a configuration: the step is full at once instead of dividing by 0.
  Zel::Config::Inventory().neededWinsCount = {3, 3};
  EXPECT_FLOAT_EQ(Inventory::PercentToNext(1, 3), 1);
}

TEST_F(InventoryFixture, GetOneOffersOnlyHeroesNotOwnedAndLogsWhenNoneIsLeft) {
  OwnAllHeroesBut(1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Inventory::GetOne(), heroes[0]);
  Profile::AddHero(heroes[0]);
  EXPECT_EQ(Inventory::GetOne(), -1);
  EXPECT_TRUE(Logged("Trying To Get A new Inventory which there aren'nt any remianed"));
}

TEST_F(InventoryFixture, TakingAHeroOwnsAndChoosesItLeavingItOnlyMovesOn) {
  At(0, 3);
  Inventory::Missed();
  EXPECT_EQ(Profile::InventoryStep(), 1);
  EXPECT_FALSE(Profile::HasHero(heroes[0]));
  Inventory::Recieved(heroes[0]);
  EXPECT_EQ(Profile::InventoryStep(), 2);
  EXPECT_TRUE(Profile::HasHero(heroes[0]));
  EXPECT_EQ(Profile::Hero(), heroes[0]);
  EXPECT_EQ(Zel::PlayInfo::heroId, heroes[0]);
}

TEST_F(InventoryFixture, BarShowsTheWinsSinceThePreviousStep) {
  At(1, 5);
  UIInventory* bar = OpenMain();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->goalPercent, 0.4f);
  Seconds(2);
  EXPECT_EQ(bar->percentText->text, "40%");
  EXPECT_FLOAT_EQ(bar->filler->fillAmount, 0.4f);
  EXPECT_EQ(Reward(), nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The bar remembers where it stood: the next main screen animates only the new win.
TEST_F(InventoryFixture, BarAnimatesOnlyTheProgressSinceItWasLastShown) {
  At(1, 4);
  OpenMain();
  Seconds(1);
  EXPECT_FLOAT_EQ(UIInventory::lastPercent, 0.2f);
  Profile::SetWinCount(5);
  UIInventory* bar = OpenMain();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->percentText->text, "20%");
  Seconds(0.8);  // within the delay
  EXPECT_FLOAT_EQ(bar->filler->fillAmount, 0.2f);
  Seconds(0.5);  // half way through the fill
  EXPECT_GT(bar->filler->fillAmount, 0.21f);
  EXPECT_LT(bar->filler->fillAmount, 0.39f);
  Seconds(0.5);
  EXPECT_NEAR(bar->filler->fillAmount, 0.4f, 1e-4);
  EXPECT_EQ(bar->percentText->text, "40%");
}

// A full step: the popup waits for the bar to fill, ignores back, and leaving the hero starts
// the next step at zero.
TEST_F(InventoryFixture, FullStepOffersAHeroAfterTheBarHasFilled) {
  At(0, 3);
  const double openedAt = Engine::Time::UnscaledTime();
  UIInventory* bar = OpenMain();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->percentText->text, "100%");
  ASSERT_TRUE(UntilReward());
  Popup_InventoryReward* popup = Reward();
  ASSERT_TRUE(std::find(heroes.begin(), heroes.end(), popup->Hero()) != heroes.end());
  // The model stands in a booth away from the world, filmed into the stage's picture (the UI
  // draws over the 3D world, so a model on the popup itself would be hidden).
  Engine::SceneObject* booth = popup->Booth();
  ASSERT_NE(booth, nullptr);
  EXPECT_GT(booth->GetTransform().Find("Stand")->ChildCount(), 0);
  auto* lens =
      booth->GetTransform().Find("Camera")->GetSceneObject()->GetComponent<Engine::Camera>();
  ASSERT_NE(lens, nullptr);
  EXPECT_EQ(lens->TargetTexture(), popup->StageTexture());
  EXPECT_NE(Engine::Camera::Main(), lens);
  auto* picture = popup->heroStage->GetComponent<Engine::UI::RawImage>();
  ASSERT_TRUE(picture && picture->texture);
  EXPECT_EQ(picture->texture->width, popup->StageTexture()->Width());
  const Engine::Ref<Engine::SceneObject> boothRef = booth;
  ASSERT_TRUE(Until([&] { return popup->heroStage->GetTransform().LocalScale().x > 0; }, 3));
  EXPECT_NEAR(Engine::Time::UnscaledTime() - openedAt, 1.5, 0.1);
  Seconds(0.6);
  EXPECT_EQ(popup->heroStage->GetTransform().LocalScale(), popup->defulatScale);

  Finger().Back();
  Frames(3);
  EXPECT_EQ(Reward(), popup);
  EXPECT_EQ(Profile::InventoryStep(), 0);

  Press(popup->loseIt.Get());
  EXPECT_EQ(Profile::InventoryStep(), 1);
  EXPECT_FALSE(Profile::HasHero(popup->Hero()));
  Frames(1);
  EXPECT_EQ(bar->percentText->text, "0%");
  ASSERT_TRUE(Until([] { return !Reward(); }, 2));
  Frames(2);
  EXPECT_FALSE(boothRef);  // the booth goes with the popup
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InventoryFixture, AnAdTakesTheHeroOnlyWhenWatchedToTheEnd) {
  At(0, 3);
  OpenMain();
  ASSERT_TRUE(UntilReward());
  Popup_InventoryReward* popup = Reward();
  Seconds(2.5);
  const int hero = popup->Hero();
  Press(popup->watchAd.Get());
  ASSERT_EQ(ads->pending.size(), 1u);
  EXPECT_FALSE(popup->watchAd->IsInteractable());
  ads->Answer(false);
  EXPECT_TRUE(popup->watchAd->IsInteractable());
  Frames(40);
  EXPECT_EQ(Reward(), popup);
  EXPECT_EQ(Profile::InventoryStep(), 0);

  ASSERT_TRUE(Zel::Playground::player);
  const uint64_t runnerBefore = Zel::Playground::player->GetSceneObject()->GetInstanceId();
  Press(popup->watchAd.Get());
  ads->Answer(true);
  EXPECT_EQ(Profile::InventoryStep(), 1);
  EXPECT_TRUE(Profile::HasHero(hero));
  EXPECT_EQ(Profile::Hero(), hero);
  // The race behind the main screen now stands with a runner rebuilt for the new hero.
  ASSERT_TRUE(Zel::Playground::player);
  EXPECT_NE(Zel::Playground::player->GetSceneObject()->GetInstanceId(), runnerBefore);
  ASSERT_TRUE(Until([] { return !Reward(); }, 2));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InventoryFixture, TakingTheLastInventoryHeroHidesTheBar) {
  At(0, 3);
  OwnAllHeroesBut(1);
  UIInventory* bar = OpenMain();
  ASSERT_TRUE(UntilReward());
  Popup_InventoryReward* popup = Reward();
  EXPECT_EQ(popup->Hero(), heroes[0]);
  Seconds(2);
  Press(popup->watchAd.Get());
  ads->Answer(true);
  EXPECT_FALSE(bar->GetSceneObject()->ActiveSelf());

  // The next main screen has no bar from the start.
  UIInventory* next = OpenMain();
  EXPECT_FALSE(next->GetSceneObject()->ActiveSelf());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The campaign autopilot lets the offer go with the no-thanks button (back does nothing here).
TEST_F(InventoryFixture, ScreenPilotLetsTheOfferGo) {
  At(0, 3);
  Zel::ScreenPilot::Install(0, true);
  OpenMain();
  ASSERT_TRUE(UntilReward());
  ASSERT_TRUE(Until([] { return Profile::InventoryStep() == 1; }, 6));
  EXPECT_TRUE(Until([] { return !Reward(); }, 2));
  for (int id : heroes) EXPECT_FALSE(Profile::HasHero(id));
}

// Drawn for real (offscreen GL): the hero shows on the popup's stage. Set
// ZEL_INVENTORY_SCREENSHOT to a path to keep the picture.
TEST_F(InventoryFixture, OfferedHeroIsDrawnOnThePopupsStage) {
  TestSupport::OffscreenShot shot("inventory");
  if (!shot.Draws()) GTEST_SKIP() << "no GL context here";
  At(0, 3);
  OpenMain();
  ASSERT_TRUE(UntilReward());
  Popup_InventoryReward* popup = Reward();
  Seconds(2.5);
  std::string error;
  auto image = shot.Take(error);
  ASSERT_TRUE(image) << error;
  // The stage is a screen-space picture: its position is in pixels. The hero fills its middle;
  // near its side only the stage behind the filmed picture shows.
  const glm::vec3 centre = popup->heroStage->GetTransform().Position();
  auto pixel = [&](float dx) {
    bool inside = false;
    glm::vec3 c = TestSupport::ColourAt(*image, glm::vec2(centre) + glm::vec2(dx, 0), &inside);
    EXPECT_TRUE(inside) << dx;
    return c;
  };
  const float side = 0.4f * popup->heroStage->GetComponent<Engine::RectTransform>()->Rect().size.x *
                     popup->heroStage->GetTransform().LossyScale().x;
  EXPECT_GT(glm::length(pixel(0) - pixel(-side)), 0.08f);
  shot.KeepIf("ZEL_INVENTORY_SCREENSHOT");
}

}  // namespace InventoryTest
