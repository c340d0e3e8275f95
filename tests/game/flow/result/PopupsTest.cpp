/*
 * Drives the pause, pre-lose, lose and settings popups the way a player does: a test opens one
 * through GameManager, hands it a callback, lets frames run, presses controls with the scripted
 * finger and compares what came back. Time scale, rumble device, volumes and URL opener are
 * global, so tests set what they rely on first and take their own devices and openers out again. A
 * popup needs frames to pop in before a tap and to close before the next one opens, hence the
 * waits between steps.
 */
#include "ResultFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/device/Application.h"
#include "engine/input/Rumble.h"
#include "engine/ui/RectTransform.h"
#include "frame/AudioManager.h"
#include "frame/Vibration.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/flow/result/Popup_Lose.h"
#include "game/flow/result/Popup_Pause.h"
#include "game/flow/result/Popup_Prelose.h"
#include "game/flow/result/Popup_Settings.h"
#include "game/flow/result/UiSwitchKnob.h"

namespace ResultTest {

using Lumora::GameManager;

class Popups : public ResultFixture {
 protected:
  // Checks with EXPECT because ASSERT can leave only a void function; the caller gets the null and
  // decides whether to stop.
  Zel::Popup_Prelose* OpenPrelose() {
    auto* popup = GameManager::OpenPopup<Zel::Popup_Prelose>();
    EXPECT_NE(popup, nullptr);
    if (popup) popup->Setup([this](bool keep) { answers.push_back(keep); });
    return popup;
  }
  // One entry for each callback call, so comparing with a one-element list checks both the answer
  // and that it came once.
  std::vector<bool> answers;
};

TEST_F(Popups, PauseAnswersHomeOrResumeOnceAndBackResumes) {
  struct Case {
    const char* how;
    bool expected;
  };
  for (Case c : {Case{"home", true}, Case{"resume", false}, Case{"back", false}}) {
    SCOPED_TRACE(c.how);
    answers.clear();
    Time::SetTimeScale(0);  // the race pauses before the popup opens
    // Held as a Ref because the answer may destroy the popup; it is tested again before the late
    // Back() below.
    Ref<Zel::Popup_Pause> popup = GameManager::OpenPopup<Zel::Popup_Pause>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Setup([this](bool home) { answers.push_back(home); }), popup.Get());
    Seconds(1.1);  // the panel pops in
    std::string how = c.how;
    if (how == "home") Tap(popup->homeButton.Get());
    if (how == "resume") Tap(popup->resumeButton.Get());
    if (how == "back") {
      finger->Back();
      Frames(2);
    }
    if (popup) popup->Back();  // a late second answer is ignored
    EXPECT_EQ(answers, std::vector<bool>{c.expected});
    // 70 frames are about 1.17 s at 60 a second, enough for the closing animation; the next case
    // needs an empty popup slot.
    Frames(70);
    EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  }
}

TEST_F(Popups, PreloseCountsFiveRealSecondsWhateverTheTimeScale) {
  Time::SetTimeScale(0);
  auto* popup = OpenPrelose();
  ASSERT_NE(popup, nullptr);
  EXPECT_FLOAT_EQ(popup->timer, 5);
  // This frame is already counted by starting frames at 1, and it gives the bar a first update
  // before its fill is recorded.
  Frames(1);
  std::vector<float> fills;
  int frames = 1;
  // The cap of 600 frames, twice the expected 300, ends the loop if the answer never comes.
  while (answers.empty() && frames < 60 * 10) {
    fills.push_back(popup->progress->fillAmount);
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(answers, std::vector<bool>{false});
  // Two frames of tolerance: 298 to 302 frames pass.
  EXPECT_NEAR(frames / 60.0, 5.0, 2 / 60.0);
  // The bar empties linearly: at half time it is half full.
  ASSERT_GT(fills.size(), 200u);
  // With about 300 samples the middle one is taken near 2.5 s, when half of the 5 s is left.
  EXPECT_NEAR(fills[fills.size() / 2], 0.5f, 0.02f);
  EXPECT_NEAR(fills.front(), 1.0f, 0.02f);
}

TEST_F(Popups, PreloseFailedAdResumesWhereItStoppedAndACompletedOneKeepsRacing) {
  auto* popup = OpenPrelose();
  ASSERT_NE(popup, nullptr);
  Seconds(2);
  Tap(popup->adButton.Get());
  const float left = popup->timer;
  EXPECT_NEAR(left, 3.0f, 0.1f);
  EXPECT_FALSE(popup->Counting());
  EXPECT_FALSE(popup->adButton->interactable);
  Seconds(4);  // the ad takes its time; the countdown waits
  EXPECT_FLOAT_EQ(popup->timer, left);
  EXPECT_TRUE(answers.empty());
  // The scripted network calls back inside this call, so the countdown and the button must be
  // restored before another frame runs.
  ASSERT_TRUE(ads->AnswerRewarded(ScriptedAds::Outcome::Failed));
  EXPECT_TRUE(popup->Counting());
  EXPECT_TRUE(popup->adButton->interactable);
  Seconds(1);
  EXPECT_NEAR(popup->timer, left - 1, 0.05f);

  Tap(popup->adButton.Get());
  ASSERT_TRUE(ads->AnswerRewarded(ScriptedAds::Outcome::Completed));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(Played(Zel::Factory::Sounds().videoRewarded), 1);
  // About 2 s were left on the timer, so 5 s would bring a false answer if the countdown were
  // still running.
  Seconds(5);
  EXPECT_EQ(answers, std::vector<bool>{true});  // no second answer from the countdown
}

TEST_F(Popups, PreloseNoThanksAndBackDecline) {
  auto* popup = OpenPrelose();
  Seconds(1.1);
  Tap(popup->nothankButton.Get());
  EXPECT_EQ(answers, std::vector<bool>{false});
  Frames(70);
  answers.clear();
  OpenPrelose();
  // Back comes after two frames instead of 1.1 s, so it has to decline while the panel is still
  // popping in.
  Frames(2);
  finger->Back();
  Frames(2);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(Popups, LoseClosesOnceThenAsksForTheLevelEndAd) {
  auto* popup = GameManager::OpenPopup<Zel::Popup_Lose>();
  ASSERT_NE(popup, nullptr);
  int closes = 0;
  popup->Setup([&] {
    ++closes;
    // Runs at the moment of the hand-back; the request count must still be 0 here and reach 1 by
    // the end of the test.
    EXPECT_EQ(LevelEndRequests(), 0);  // the ad comes after the hand-back
  });
  Seconds(1.1);
  EXPECT_EQ(Played(Zel::Factory::Sounds().lose), 1);
  Tap(popup->button.Get());
  // Back after the button must not close a second time, which would raise closes to 2 and could
  // ask for another ad.
  finger->Back();
  Frames(2);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(LevelEndRequests(), 1);
}

namespace {
// A connected pad that records the length of each rumble in milliseconds and ignores the other
// argument.
struct FakePad : Engine::Rumble::Device {
  bool Connected() override { return true; }
  void Play(float, int ms) override { played.push_back(ms); }
  void Stop() override {}
  std::vector<int> played;
};
}  // namespace

TEST_F(Popups, VibrationIsOfferedOnlyWithAGamePadThatRumbles) {
  Engine::Rumble::Install(nullptr);  // no window, so no game-pad
  auto* popup = GameManager::OpenPopup<Zel::Popup_Settings>();
  ASSERT_NE(popup, nullptr);
  Frames(2);
  EXPECT_FALSE(popup->vibraToggle->GetSceneObject()->ActiveInHierarchy());
  EXPECT_TRUE(popup->soundToggle->GetSceneObject()->ActiveInHierarchy());
  // No hole where the row was, nor where the social button (not followed yet) was: the close
  // button moved up under the sound row.
  auto y = [](Engine::Component* c) {
    // The toggle sits inside its row, so the height to compare is that of the parent's rectangle.
    return c->GetTransform()
        .Parent()
        ->GetSceneObject()
        ->GetComponent<Engine::RectTransform>()
        ->AnchoredPosition()
        .y;
  };
  EXPECT_FALSE(popup->InstagramButton->GetSceneObject()->ActiveInHierarchy());
  Engine::Transform* close = popup->GetTransform().Find("Panel/Close");
  ASSERT_NE(close, nullptr);
  // A positive difference puts the close button below the sound row. A hidden row that still took
  // up space would make it larger than 180.
  EXPECT_FLOAT_EQ(y(popup->soundToggle.Get()) -
                      Engine::RectTransform::Of(close->GetSceneObject())->AnchoredPosition().y,
                  180);
  finger->Back();
  Frames(70);

  auto pad = std::make_shared<FakePad>();
  Engine::Rumble::Install(pad);
  // Opened anew after the pad is installed; a pad that appears while the popup is open is not
  // covered here.
  popup = GameManager::OpenPopup<Zel::Popup_Settings>();
  Frames(2);
  EXPECT_TRUE(popup->vibraToggle->GetSceneObject()->ActiveInHierarchy());
  Lumora::Vibration::Vibrate(40);
  Lumora::Vibration::SetEnabled(false);
  Lumora::Vibration::Vibrate(40);
  EXPECT_EQ(pad->played, std::vector<int>{40});  // the switch holds the rumble back too
  Engine::Rumble::Install(nullptr);
}

TEST_F(Popups, SettingsShowAndSwitchTheStoredSettings) {
  using Lumora::AudioManager;
  // Without a pad the vibration row is hidden and its toggle could not be tapped.
  Engine::Rumble::Install(std::make_shared<FakePad>());
  AudioManager::SetMusicVolume(0);
  // Half volume shows that a level above zero counts as on. Tapping takes it to 0, while the muted
  // music goes to full volume, 1.
  AudioManager::SetSoundVolume(0.5f);
  Lumora::Vibration::SetEnabled(true);
  Zel::Profile::SetInsta(false);
  auto* popup = GameManager::OpenPopup<Zel::Popup_Settings>();
  ASSERT_NE(popup, nullptr);
  Seconds(1.1);
  EXPECT_FALSE(popup->musicToggle->IsOn());
  EXPECT_TRUE(popup->soundToggle->IsOn());
  EXPECT_TRUE(popup->vibraToggle->IsOn());
  EXPECT_FALSE(popup->InstagramButton->GetSceneObject()->ActiveSelf());

  Tap(popup->musicToggle.Get());
  Tap(popup->soundToggle.Get());
  Tap(popup->vibraToggle.Get());
  EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 1);
  EXPECT_FLOAT_EQ(AudioManager::SoundVolume(), 0);
  EXPECT_FALSE(Lumora::Vibration::Enabled());

  finger->Back();
  Frames(70);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  // The stored flag decides whether the social button shows, so it is set before the popup is
  // opened again.
  Zel::Profile::SetInsta(true);
  popup = GameManager::OpenPopup<Zel::Popup_Settings>();
  Frames(2);
  EXPECT_TRUE(popup->InstagramButton->GetSceneObject()->ActiveSelf());
  Engine::Rumble::Install(nullptr);
  std::vector<std::string> opened;
  // Catches the address instead of opening it and reports success. It captures a local list by
  // reference, so it has to be removed before the test ends.
  Engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  Seconds(1.1);
  Tap(popup->InstagramButton.Get());
  Engine::Application::SetUrlOpener(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{Zel::Config::Socials().instagram});
  EXPECT_TRUE(popup->musicToggle->IsOn());  // switched on last time
}

// A switch's knob stays in sight when off and slides to its end over a few frames when tapped:
// right for on, left for off.
TEST_F(Popups, SwitchKnobsSlideToTheirSide) {
  Lumora::AudioManager::SetMusicVolume(1);
  auto* popup = GameManager::OpenPopup<Zel::Popup_Settings>();
  ASSERT_NE(popup, nullptr);
  Seconds(1.1);
  auto* knob = popup->musicToggle->GetComponent<Zel::UiSwitchKnob>();
  ASSERT_NE(knob, nullptr);
  // Reads the position anew at each call, so the same expression follows the knob through the
  // slide.
  auto x = [&] { return knob->knob->AnchoredPosition().x; };
  EXPECT_GT(knob->RestX(true), 20);
  EXPECT_FLOAT_EQ(x(), knob->RestX(true));
  Tap(popup->musicToggle.Get());
  // The switch changes its value within the three frames of the tap, while the knob is still
  // moving.
  EXPECT_FALSE(popup->musicToggle->IsOn());
  EXPECT_TRUE(knob->knob->GetSceneObject()->ActiveInHierarchy());
  Frames(1);
  EXPECT_LT(x(), knob->RestX(true));
  EXPECT_GT(x(), knob->RestX(false)) << "on its way, not there at once";
  // 0.3 s is 18 frames, by which the knob must rest exactly at its end.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(x(), knob->RestX(false));
  Tap(popup->musicToggle.Get());
  Seconds(0.3);
  EXPECT_FLOAT_EQ(x(), knob->RestX(true));
}

}  // namespace ResultTest
