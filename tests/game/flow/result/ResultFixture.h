#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/KeyValueStore.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "frame/FrameComponents.h"
#include "frame/Vibration.h"
#include "frame/ui/FrameUiComponents.h"
#include "game/meta/presenters/PresenterComponents.h"
#include "game/flow/result/ResultComponents.h"
#include "game/flow/result/ResultFeedback.h"
#include "game/race/RaceFeedback.h"
#include "services/ad/Ad.h"
#include "services/analytics/Analytics.h"
#include "services/config/Config.h"
#include "services/profile/Profile.h"
#include "tests/game/race/RaceFixture.h"
#include "tests/support/GameContext.h"

namespace ResultTest {

using namespace Engine;

// An ad network whose answers the test gives: every show waits until Answer().
class ScriptedAds : public Infrastructure::Ad::IProvider {
 public:
  struct Pending {
    std::string kind;
    std::function<void(bool)> closed;
    std::function<void()> failed;
  };
  std::vector<Pending> pending;
  std::vector<std::string> shows;

  void ShowInterstitial(std::function<void(bool)> c, std::function<void()> f) override {
    Queue("interstitial", std::move(c), std::move(f));
  }
  void ShowRewarded(std::function<void(bool)> c, std::function<void()> f) override {
    Queue("rewarded", std::move(c), std::move(f));
  }
  void ShowBanner(std::function<void(bool)>, std::function<void()>) override {}
  void HideBanner() override {}

  // Answers the oldest waiting rewarded ad: completed, skipped (closed without reward) or failed.
  enum class Outcome { Completed, Skipped, Failed };
  bool AnswerRewarded(Outcome outcome) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->kind != "rewarded") continue;
      Pending p = std::move(*it);
      pending.erase(it);
      if (outcome == Outcome::Failed)
        p.failed();
      else
        p.closed(outcome == Outcome::Completed);
      return true;
    }
    return false;
  }
  int Count(const std::string& kind) const {
    int n = 0;
    for (auto& s : shows) n += s == kind;
    return n;
  }

 private:
  void Queue(const std::string& kind, std::function<void(bool)> c, std::function<void()> f) {
    shows.push_back(kind);
    pending.push_back({kind, std::move(c), std::move(f)});
  }
};

// Level ends as the analytics facade reports them.
class LevelEnds : public Infrastructure::Analytics::IAnalytics {
 public:
  std::vector<std::string> ends;
  void SetUserProperty(const std::string&, const std::string&) override {}
  void FetchRemoteConfig(std::function<void(bool)> cb) override { cb(false); }
  std::string GetRemoteConfigValue(const std::string&, const std::string& d) override { return d; }
  int32_t GetRemoteConfigValue(const std::string&, int32_t d) override { return d; }
  void LevelStart(const std::string&, int32_t) override {}
  void LevelEnd(const std::string& mode, int32_t number, bool winner) override {
    ends.push_back(mode + " " + std::to_string(number) + (winner ? " win" : " lost"));
  }
  void EarnReource(const std::string&, const std::string&, int32_t) override {}
  void SpendReource(const std::string&, const std::string&, int32_t) override {}
  void AdShowRequest(Infrastructure::Ad::Type, const std::string&) override {}
  void AdShowSucceed(Infrastructure::Ad::Type, const std::string&) override {}
  void AdShowFailed(Infrastructure::Ad::Type, const std::string&) override {}
  void LogEvent(const std::string&, const std::string&, const std::string&) override {}
};

// A game context (see TestSupport::GameContext) with the game's canvas at its reference size, a
// private data folder, a scripted finger, scripted ads and recorded feedback. Table rows take a
// ResultContext each.
class ResultContext : public TestSupport::GameContext {
 public:
  ResultContext() : GameContext(Options{.name = "result"}) {
    Zel::RaceLauncher::EnsureRuntime();
    Lumora::GameManager::Canvas.Get()->GetSceneObject()->AddComponent<CanvasScaler>();
    finger = std::make_shared<ScriptedInput>();
    Input::SetSource(finger);
    ads = std::make_shared<ScriptedAds>();
    Infrastructure::Ad::Initialize(ads);
    Infrastructure::Ad::OnValidateAdPlace = [](const Infrastructure::Ad::Place&) { return true; };
    // The claim multiplier and the continue length at their usual values.
    Places().campaignWinClaim.reward = 5;
    Places().campaignLosing.reward = 5;
    analytics = std::make_shared<LevelEnds>();
    Infrastructure::Analytics::Initialize(analytics);
    Zel::RaceFeedback::vibrationHandler = [](int) {};
    Zel::ResultFeedback::onSound = [this](const Zel::ResultFeedback::Clip& c) {
      sounds.push_back(c.get());
    };
    Frames(1);
  }

  static Infrastructure::AdPlaces& Places() { return Infrastructure::Config::AdPlaces(); }
  // Level-end interstitials asked for (shown or not: the place's pattern decides).
  static int LevelEndRequests() { return Places().campaignEnd.Index; }
  int Played(const Zel::ResultFeedback::Clip& clip) const {
    int n = 0;
    for (auto* c : sounds) n += clip && c == clip.get();
    return n;
  }
  // Centre of a component's rectangle in screen pixels (the canvas is an overlay).
  static glm::vec2 ScreenCentre(const Component* c) {
    auto* rect = RectTransform::Of(c->GetSceneObject());
    auto corners = rect->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  void Tap(const Component* c) {
    finger->Tap(ScreenCentre(c));
    Frames(3);
  }

  std::shared_ptr<ScriptedInput> finger;
  std::shared_ptr<ScriptedAds> ads;
  std::shared_ptr<LevelEnds> analytics;
  std::vector<const AudioClip*> sounds;
};

class ResultFixture : public ::testing::Test, public ResultContext {
 protected:
  void TearDown() override {
    // Every layout loads whole and every screen runs without a logged error.
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
};

}  // namespace ResultTest
