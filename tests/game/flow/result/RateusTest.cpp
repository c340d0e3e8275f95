/*
 * Follows the rating meter from finished races to the popup, the stored rating and the store
 * visit. Each race adds 1 to the meter; the check then either calls the continuation at once or
 * opens the popup, which holds it back until it closes. Meter and rating live in the key-value
 * store, while a simulated Android device records what the game starts, so both must be reset
 * wherever a count begins again.
 */
#include "ResultFixture.h"
#include "engine/bridge/Bridge.h"
#include "game/flow/result/Popup_Rateus.h"
#include "game/flow/result/RateStar.h"
#include "game/flow/result/Rateus.h"
#include "sim/Phone.h"
#include "sim/android/AndroidDevice.h"

namespace ResultTest {

using Lumora::GameManager;
using Zel::Popup_Rateus;
using Zel::Rateus;

// The main screen's view of the meter: races finish, then the next main screen checks.
class RateusFlow : public ResultFixture {
 protected:
  void SetUp() override {
    ResultFixture::SetUp();
    Sim::Phone::Install({});
    Sim::AndroidDevice::Get().ResetRecords();
  }
  void TearDown() override {
    Engine::Bridge::Clear();
    ResultFixture::TearDown();
  }
  // Finishes n races and runs the check; the opened popup, if any.
  Popup_Rateus* FinishAndCheck(int n) {
    for (int i = 0; i < n; ++i) Rateus::AddJoy(1);
    Rateus::CheckJoy([this] { ++continued; });
    Seconds(1.1);  // a popup pops in
    // Null when no popup is open, and also when the current one is of another type.
    return dynamic_cast<Popup_Rateus*>(GameManager::CurrentPopup());
  }
  // Presses the star control of value stars through the pointer.
  void Star(Popup_Rateus* popup, int value) {
    for (auto* star : popup->GetSceneObject()->GetComponentsInChildren<Zel::RateStar>(true))
      if (star->value == value) Tap(star);
  }
  // Counts whatever the simulated device was asked to start since its records were last reset.
  size_t StoreVisits() const { return Sim::AndroidDevice::Get().started.size(); }
  void Close() { Frames(70); }

  int continued = 0;
};

TEST_F(RateusFlow, DueAfterThreeRacesThenAfterSixMoreWhileTheRatingIsLow) {
  EXPECT_EQ(FinishAndCheck(2), nullptr);
  EXPECT_EQ(continued, 1);
  auto* popup = FinishAndCheck(1);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Rateus::Joy(), -3);
  EXPECT_EQ(continued, 1);  // the main screen goes on only when the popup closes

  for (auto& star : popup->stars) EXPECT_FALSE(star->ActiveSelf());
  EXPECT_FALSE(popup->sendButton->GetSceneObject()->ActiveSelf());
  Star(popup, 2);
  EXPECT_EQ(Rateus::Current(), 2);
  // Rating 2 lights indices 0 and 1, so index 1 is the last one lit and index 2 stays dark.
  EXPECT_TRUE(popup->stars[1]->ActiveSelf());
  EXPECT_FALSE(popup->stars[2]->ActiveSelf());
  Tap(popup->sendButton.Get());
  EXPECT_EQ(StoreVisits(), 0u);
  EXPECT_EQ(continued, 2);
  Close();

  // From -3 five races reach 2, still below the 3 that makes the popup due.
  EXPECT_EQ(FinishAndCheck(5), nullptr);
  ASSERT_NE(FinishAndCheck(1), nullptr);  // six finishes from -3
  EXPECT_EQ(Rateus::Joy(), -3);
}

TEST_F(RateusFlow, GoodRatingsNeverReturnWithOrWithoutTheStore) {
  struct Case {
    const char* press;
    size_t storeVisits;
  };
  for (Case c : {Case{"send", 1}, Case{"later", 0}}) {
    SCOPED_TRACE(c.press);
    // Both values are stored, so the rating of 4 from the first case would otherwise keep the
    // popup away in the second.
    Rateus::SetJoy(0);
    Rateus::SetCurrent(0);
    Sim::AndroidDevice::Get().ResetRecords();
    auto* popup = FinishAndCheck(3);
    ASSERT_NE(popup, nullptr);
    Star(popup, 4);
    EXPECT_EQ(popup->closeButton->GetComponentInChildren<UI::Text>(true)->text, "LATER");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(popup->stars[i]->ActiveSelf(), i < 4);
    Tap(std::string(c.press) == "send" ? popup->sendButton.Get() : popup->closeButton.Get());
    EXPECT_EQ(StoreVisits(), c.storeVisits);
    EXPECT_EQ(Rateus::Current(), 4);
    Close();
    // 30 races carry the meter far past 3, so it is the rating of 4 that keeps the popup closed.
    EXPECT_EQ(FinishAndCheck(30), nullptr);
  }
}

TEST_F(RateusFlow, MeterSurvivesARestart) {
  Rateus::AddJoy(2);
  // Closing the store stands in for the restart: the next read has to come from what was saved.
  KeyValueStore::CloseMain();
  EXPECT_EQ(Rateus::Joy(), 2);
  EXPECT_EQ(Rateus::Current(), 0);
}

}  // namespace ResultTest
