/*
 * Checks how resource counters catch up with a value that has already changed. Adding an amount
 * sends icons from a starting object to each enabled counter of the family, and each arrival
 * raises the label by a share, never past the true value. The value is therefore set before the
 * icons are sent. Lists of counters and sound counts are static per family, so the fixture resets
 * the sound counts and builds a new context for each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PresenterFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/util/Random.h"
#include "game/meta/presenters/UiResourceParticleManager.h"
#include "services/profile/Profile.h"
#include "tests/support/TestContext.h"

namespace PresenterTest {

using Zel::PlayInfo;
using Zel::UiGemsPresenter;
using Zel::UiKeysPresenter;

class Presenters : public ::testing::Test {
 protected:
  // The sound counts outlive a test, and which arrival clicks depends on them, so they start from
  // zero here. The fixed seed makes the random spread of the icons repeatable.
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    Engine::Random::SeedGlobal(3);
    PlayInfo::Reset();
    UiGemsPresenter::soundCounter = 0;
    UiKeysPresenter::soundCounter = 0;
  }
  void TearDown() override {
    context_.reset();
    PlayInfo::Reset();
  }
  static void Frames(int n) { Engine::EngineLoop::Get().RunFrames(n); }
  // Adding one half rounds to the nearest frame: 0.85 s is 51 frames, even if the product comes
  // out slightly below 51 and the cast would cut it to 50.
  static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  // A UI rectangle to start icons from.
  SceneObject* Button(glm::vec2 at, glm::vec2 size = {0, 0}) {
    SceneObject* o = SceneObject::Create("Button", ui.Canvas());
    auto* r = o->AddComponent<Engine::RectTransform>();
    r->SetAnchoredPosition(at);
    r->SetSizeDelta(size);
    return o;
  }

  CounterBuilder ui;

 private:
  // Optional, so that the context is built in SetUp and torn down in TearDown, not with the
  // fixture object.
  std::optional<TestSupport::TestContext> context_;
};

TEST_F(Presenters, NothingFliesForZeroOrLess) {
  auto* p = ui.Counter<UiGemsPresenter>();
  // The value changes after the counter was built, so a label that stays at 0 shows that a zero or
  // negative amount does not even refresh it.
  PlayInfo::stats.grabbedGems = 7;
  for (int amount : {0, -3}) {
    UiGemsPresenter::Add(&Button({0, 0})->GetTransform(), amount);
    Seconds(1);
    EXPECT_TRUE(p->resourceParticle->quads.empty());
    EXPECT_EQ(Shown(p), "0");
  }
}

TEST_F(Presenters, IconsAreCappedAndEachCarriesItsShareUpToTheTrueValue) {
  struct Case {
    int amount;
    int icons;
    std::vector<std::string> firstSteps;
  };
  // At most 20 icons fly. 300 gives 15 per icon and 5 gives 1 each. 33 gives 1.65 each, and the
  // running total is rounded, not the share: 1.65, 3.3 and 4.95 show as 2, 3 and 5.
  for (const Case& c : {Case{300, 20, {"15", "30", "45"}}, Case{5, 5, {"1", "2", "3"}},
                        Case{33, 20, {"2", "3", "5"}}}) {
    SCOPED_TRACE(c.amount);
    Engine::EngineLoop::Get().Reset(std::make_unique<Engine::VirtualClock>());
    PlayInfo::Reset();
    auto* p = ui.Counter<UiGemsPresenter>();
    ASSERT_EQ(Shown(p), "0");
    PlayInfo::stats.grabbedGems = c.amount;  // the value changes first, the counter catches up
    std::vector<std::string> shown;
    // Added after the counter is enabled, so the label already includes the arrival when it is
    // recorded: the first entry is 15, not 0.
    p->resourceParticle->OnQuadStop.Add([&] { shown.push_back(Shown(p)); });

    UiGemsPresenter::Add(&Button({100, 100})->GetTransform(), c.amount);
    Frames(1);
    EXPECT_EQ(p->resourceParticle->quads.size(), 1u);
    Seconds(4);
    ASSERT_EQ(static_cast<int>(shown.size()), c.icons);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3), c.firstSteps);
    EXPECT_EQ(shown.back(), std::to_string(c.amount));
    // The next round resets the engine and its objects, so the builder must forget this canvas and
    // make a new one.
    ui.canvas = nullptr;
  }
}

TEST_F(Presenters, TwentyIconsLeaveOverAboutTwoSeconds) {
  auto* p = ui.Counter<UiGemsPresenter>();
  PlayInfo::stats.grabbedGems = 300;
  UiGemsPresenter::Add(&Button({0, 0})->GetTransform(), 300);
  int ended = 0;
  p->resourceParticle->OnQuadStop.Add([&] { ++ended; });
  // Icons vanish after half a second, so those that ended and those in flight are added to get the
  // number sent so far.
  auto emitted = [&] { return ended + static_cast<int>(p->resourceParticle->quads.size()); };
  Seconds(1);
  // One icon leaves every 0.1 s, starting at once: 0.0 to 1.0 s makes 11. At 1.85 s those from 0.0
  // to 1.8 s have left, which is 19.
  EXPECT_NEAR(emitted(), 11, 1);
  Seconds(0.85);  // the last is due at 1.9 s
  EXPECT_EQ(emitted(), 19);
  Seconds(1);
  EXPECT_EQ(emitted(), 20);
}

TEST_F(Presenters, ArrivalsNeverShowMoreThanTheTrueValue) {
  auto* p = ui.Counter<UiGemsPresenter>();
  PlayInfo::stats.grabbedGems = 4;
  // Ten icons are sent for a true value of 4, so the later arrivals must leave the label at 4.
  UiGemsPresenter::Add(&Button({0, 0})->GetTransform(), 10);
  Seconds(3);
  EXPECT_EQ(Shown(p), "4");
}

TEST_F(Presenters, EveryEnabledCounterOfTheFamilyReceivesAndNoOther) {
  auto* a = ui.Counter<UiGemsPresenter>({-100, 0});
  auto* b = ui.Counter<UiGemsPresenter>({100, 0});
  auto* off = ui.Counter<UiGemsPresenter>({0, 100});
  auto* keys = ui.Counter<UiKeysPresenter>({0, -100});
  off->GetSceneObject()->SetActive(false);
  // Disabling a counter takes it off the list, and counters of another family are not on it: three
  // gem counters, one of them off, leave two.
  EXPECT_EQ(UiGemsPresenter::all.size(), 2u);

  PlayInfo::stats.grabbedGems = 4;
  UiGemsPresenter::Add(&Button({0, 0})->GetTransform(), 4);
  Frames(1);
  EXPECT_EQ(a->resourceParticle->quads.size(), 1u);
  EXPECT_EQ(b->resourceParticle->quads.size(), 1u);
  EXPECT_TRUE(off->resourceParticle->quads.empty());
  EXPECT_TRUE(keys->resourceParticle->quads.empty());
  Seconds(2);
  EXPECT_EQ(Shown(a), "4");
  EXPECT_EQ(Shown(b), "4");
  EXPECT_EQ(Shown(keys), "0");

  // A counter enabled later just shows the true value.
  off->GetSceneObject()->SetActive(true);
  EXPECT_EQ(Shown(off), "4");
}

TEST_F(Presenters, StopSoundPlaysOnEveryThirdArrivalAcrossTheFamily) {
  Engine::AudioSystem::Install(std::make_unique<Engine::NullAudioBackend>());
  auto click = std::make_shared<Engine::AudioClip>();
  click->name = "Click";
  click->channels = 1;
  click->frequency = 22050;
  // 220 silent samples at 22050 Hz last about 10 ms. The clip's name is what the history is
  // searched for.
  click->samples.assign(220, 0);
  auto* a = ui.Counter<UiGemsPresenter>({-100, 0});
  auto* b = ui.Counter<UiGemsPresenter>({100, 0});
  a->resourceStopSound = b->resourceStopSound = click;
  PlayInfo::stats.grabbedGems = 4;
  UiGemsPresenter::Add(&Button({0, 0})->GetTransform(), 4);  // eight arrivals in all
  Seconds(2);
  int clicks = 0;
  for (const auto& r : Engine::AudioSystem::History()) clicks += r.clip == "Click";
  // The count is shared by both counters. Counted separately, each would click on its 1st and 4th
  // arrival, making four.
  EXPECT_EQ(clicks, 3);  // the 1st, 4th and 7th
  // The audio system is global, so it is removed here. The check above is an EXPECT, so this line
  // is reached even when it fails.
  Engine::AudioSystem::Uninstall();
}

TEST_F(Presenters, SpendSnapsEveryCounterToTheProfile) {
  auto* a = ui.Counter<UiGemsPresenter>({0, 0}, Zel::UiResourcePresenterBase::Source::Profile);
  auto* b = ui.Counter<UiGemsPresenter>({0, 50}, Zel::UiResourcePresenterBase::Source::Profile);
  int before = Infrastructure::Profile::Gems();
  Infrastructure::Profile::EarnGems(50, "test", "gift");
  ASSERT_TRUE(Infrastructure::Profile::SpendGems(20, "test", "hero"));
  EXPECT_EQ(Shown(a), std::to_string(before));  // not told yet
  UiGemsPresenter::Spend();
  // 50 earned minus 20 spent leaves 30 more than before, and one call updates both counters
  // without icons.
  EXPECT_EQ(Shown(a), std::to_string(before + 30));
  EXPECT_EQ(Shown(b), std::to_string(before + 30));
}

TEST_F(Presenters, IconsStartWhereTheRewardCameFrom) {
  // The layer sits at the counter's centre; icons fly to it from the start's centre.
  auto* p = ui.Counter<UiGemsPresenter>({-50, 0});
  // With no spread the icon starts exactly at the button's centre: 100 - (-50) = 150 across and 50
  // up, relative to the layer.
  p->emitShapeSize = 0;
  PlayInfo::stats.grabbedGems = 2;
  UiGemsPresenter::Add(&Button({100, 50}, {40, 40})->GetTransform(), 1);
  ASSERT_EQ(p->resourceParticle->quads.size(), 1u);
  EXPECT_NEAR(p->resourceParticle->quads[0].start.x, 150, 1e-3);
  EXPECT_NEAR(p->resourceParticle->quads[0].start.y, 50, 1e-3);

  // A world object without a renderer spreads by a unit box, halved.
  p->emitShapeSize = 1;
  SceneObject* gem = SceneObject::Create("Gem");
  auto corners = p->resourceParticle->GetRectTransform()->GetWorldCorners();
  glm::vec3 layerCentre = (corners[0] + corners[2]) * 0.5f;
  gem->GetTransform().SetPosition(layerCentre + glm::vec3(30, -20, 0));
  for (int i = 0; i < 10; ++i) UiGemsPresenter::Add(&gem->GetTransform(), 1);
  // Each single add sends its icon at once and no frame runs in between, so ten join the one from
  // the button. The loop starts at 1 to skip that first icon.
  ASSERT_EQ(p->resourceParticle->quads.size(), 11u);
  for (size_t i = 1; i < 11; ++i) {
    EXPECT_NEAR(p->resourceParticle->quads[i].start.x, 30, 0.5f);
    EXPECT_NEAR(p->resourceParticle->quads[i].start.y, -20, 0.5f);
  }
}

TEST_F(Presenters, ParticleManagersRouteByType) {
  auto* gems = ui.Counter<UiGemsPresenter>();
  auto* keys = ui.Counter<UiKeysPresenter>();
  SceneObject* managers = SceneObject::Create("Managers", ui.Canvas());
  auto* keyManager = managers->AddComponent<Zel::UiResourceParticleManager>();
  keyManager->type = Zel::UiResourceParticleManager::Type::Key;
  SceneObject* start = Button({0, 0});

  Zel::UiResourceParticleManager::AddGem(1, &start->GetTransform());  // no gem manager
  Zel::UiResourceParticleManager::AddKey(1, &start->GetTransform());
  EXPECT_TRUE(gems->resourceParticle->quads.empty());
  EXPECT_EQ(keys->resourceParticle->quads.size(), 1u);

  // A disabled manager passes nothing on. No frame has run, so the earlier icon is still alive and
  // the count stays at 1.
  keyManager->SetEnabled(false);
  Zel::UiResourceParticleManager::AddKey(1, &start->GetTransform());
  EXPECT_EQ(keys->resourceParticle->quads.size(), 1u);
}

}  // namespace PresenterTest
