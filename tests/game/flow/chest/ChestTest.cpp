/*
 * Drives the chest popup and the rewards popup with taps and simulated seconds, then checks the
 * gem balance and the contents shown. A test passes packs to Open, which sets up the chest;
 * pressing its button pays out and puts a rewards popup on top. From then on GameManager reports
 * the rewards popup as the current one, while the chest is followed through its own reference. The
 * last test opens the rewards popup alone, to time its appearance.
 */
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/GameManager.h"
#include "game/data/factory/Factory.h"
#include "game/flow/chest/ChestComponents.h"
#include "game/flow/chest/Popup_Chest.h"
#include "game/flow/chest/Popup_Rewards.h"
#include "services/profile/Profile.h"
#include "tests/game/flow/result/ResultFixture.h"

namespace ChestTest {

using Lumora::GameManager;
using Zel::Popup_Chest;
using Zel::Popup_Rewards;
using Pack = Zel::Model::RewardData::Pack;

class Chest : public ResultTest::ResultFixture {
 protected:
  void SetUp() override {
    ResultFixture::SetUp();
    Zel::RegisterChestComponents();
  }
  // Returns a Ref, not a raw pointer, because the chest goes away by itself later and a test then
  // asks the Ref whether it is still there.
  Engine::Ref<Popup_Chest> Open(std::vector<Pack> packs) {
    Zel::Model::RewardData table;
    table.packs = std::move(packs);
    Engine::Ref<Popup_Chest> chest = GameManager::OpenPopup<Popup_Chest>();
    EXPECT_TRUE(chest);
    if (chest) {
      EXPECT_EQ(chest->Setup(table, "dailyreward"), chest.Get());
    }
    Seconds(1.1);  // the chest pops in
    return chest;
  }
  // Null when no popup is open or the top one is of another type.
  static Popup_Rewards* RewardsPopup() {
    return dynamic_cast<Popup_Rewards*>(GameManager::CurrentPopup());
  }
  static float Alpha(Engine::Component* c) {
    auto* group = c->GetSceneObject()->GetComponent<Engine::CanvasGroup>();
    return group ? group->alpha : 1.0f;
  }
};

TEST_F(Chest, PaysOnceShowsTheGemsAndClosesAfterASecond) {
  const int before = Infrastructure::Profile::Gems();
  // The first triple is the gems ticket: chance 100, from 5 to 5, so the roll surely pays 5. The
  // keys ticket has chance 0.
  auto chest = Open({{{100, 5, 5}, {0, 0, 0}}});
  ASSERT_TRUE(chest && chest->button);
  Tap(chest->button.Get());
  EXPECT_EQ(Infrastructure::Profile::Gems(), before + 5);
  EXPECT_FALSE(chest->button->IsInteractable());
  EXPECT_EQ(Played(Zel::Factory::Sounds().unlockChest), 1);
  ASSERT_TRUE(chest->animator);
  EXPECT_EQ(chest->animator->CurrentId, 1);
  EXPECT_NE(chest->animator->CurrentState, nullptr);  // the opening clip of the layout

  Popup_Rewards* rewards = RewardsPopup();
  ASSERT_NE(rewards, nullptr);
  EXPECT_FLOAT_EQ(rewards->delay, 1);
  EXPECT_TRUE(rewards->gemsContent->ActiveSelf());
  EXPECT_FALSE(rewards->emptyContent->ActiveSelf());
  EXPECT_EQ(rewards->gemsLabel->text, "+5");

  Tap(chest->button.Get());  // the chest is under the rewards now, and spent anyway
  // Invoking the event needs no tap to land, so the unchanged balance shows that the chest itself
  // refuses a second payment.
  chest->button->onClick.Invoke();
  EXPECT_EQ(Infrastructure::Profile::Gems(), before + 5);

  Seconds(2.5);
  EXPECT_FALSE(chest);  // closed itself through its back operation (and its hide transition)
  ASSERT_EQ(RewardsPopup(), rewards);
  finger->Back();
  Seconds(1.5);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
}

TEST_F(Chest, EmptyTableShowsTheEmptyContentAndPaysNothing) {
  const int before = Infrastructure::Profile::Gems();
  auto chest = Open({});
  ASSERT_TRUE(chest);
  chest->button->onClick.Invoke();
  Frames(2);
  EXPECT_EQ(Infrastructure::Profile::Gems(), before);
  Popup_Rewards* rewards = RewardsPopup();
  ASSERT_NE(rewards, nullptr);
  EXPECT_TRUE(rewards->emptyContent->ActiveSelf());
  EXPECT_FALSE(rewards->gemsContent->ActiveSelf());
}

TEST_F(Chest, RewardsShowAfterTheirDelay) {
  Engine::Ref<Popup_Rewards> rewards = GameManager::OpenPopup<Popup_Rewards>();
  ASSERT_TRUE(rewards);
  rewards->Setup(12, 2);
  EXPECT_EQ(rewards->gemsLabel->text, "+12");
  // 1.5 s is inside the 2 s delay; the next wait ends at 3.5 s, leaving 1.5 s to fade in.
  Seconds(1.5);
  EXPECT_LT(Alpha(rewards.Get()), 0.5f);  // still waiting
  Seconds(2.0);
  EXPECT_GT(Alpha(rewards.Get()), 0.9f);
}

}  // namespace ChestTest
