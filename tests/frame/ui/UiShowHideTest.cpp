/*
 * Checks the component that moves, scales and fades a UI element into its authored pose and out
 * again. An element is put into its hidden pose when created; Show and Hide then start a
 * transition that frames carry out after an optional delay. Settings come from the element itself
 * or from a shared preset chosen by id, and static calls show or hide all the elements below a
 * transform. Positions are in the units of the test area, where one step of direction is 600.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/GameState.h"
#include "tests/frame/ui/UiShowHideTestSupport.h"

using namespace Lumora;
using Engine::EngineLoop;
using Engine::SceneObject;

namespace {

class UiShowHideTest : public UiTest::Fixture {};

// Builds a preset from the values a test cares about; fields not set here keep their defaults.
UiShowHideConfig::State Preset(int id, float delay, glm::vec3 direction,
                               glm::vec3 scale = {1, 1, 1}, float alpha = 0) {
  UiShowHideConfig::State s;
  s.id = id;
  s.delay = delay;
  s.direction = direction;
  s.scale = scale;
  s.alpha = alpha;
  return s;
}

}  // namespace

TEST_F(UiShowHideTest, ShowsFromOffsetIntoAuthoredPoseInOneRealSecondWhateverTheTimeScale) {
  // A paused game (0) and a fast one (3) must give the same result as normal speed, because the
  // transition counts real time.
  for (float timeScale : {1.0f, 0.0f, 3.0f}) {
    SCOPED_TRACE(timeScale);
    EngineLoop::Get().Reset();
    Engine::Time::SetTimeScale(timeScale);
    UiShowHide* e = Element("e", nullptr, {0, 40}, [](UiShowHide& s) {
      s.startConfig.direction = {1, 0, 0};
      s.startConfig.scale = {0.5f, 0.5f, 1};
    });
    // Hidden at once, before any frame: no flash of the authored pose.
    EXPECT_FLOAT_EQ(At(e).x, -600);
    EXPECT_FLOAT_EQ(At(e).y, 40);
    EXPECT_FLOAT_EQ(e->GetTransform().LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(e->canvasGroup->alpha, 0);
    EXPECT_FALSE(e->canvasGroup->blocksRaycasts);

    e->Show();
    Run(0.5f);
    // 600 units in one second are 10 per frame, so a tolerance of 12 allows for about one frame.
    EXPECT_NEAR(At(e).x, -300, 12);  // halfway along the straight default curve
    EXPECT_TRUE(e->canvasGroup->blocksRaycasts);
    Run(0.55f);
    EXPECT_FLOAT_EQ(At(e).x, 0);
    EXPECT_FLOAT_EQ(e->GetTransform().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(e->canvasGroup->alpha, 1);
    EXPECT_GE(e->timer, 1);
  }
}

TEST_F(UiShowHideTest, HideLeavesFromThePresentPoseTowardsItsDirection) {
  UiShowHide* e = Element("e", nullptr, {100, 0}, [](UiShowHide& s) {
    s.startConfig.direction = {0, 1, 0};
    s.hideConfig.direction = {0, 1, 0};
  });
  e->Show();
  Run(0.5f);  // interrupted halfway in
  // Showing upwards starts at y = -600, so halfway in it is near -300. The two assertions make
  // sure that the show really was interrupted on its way.
  const glm::vec2 from = At(e);
  ASSERT_LT(from.y, -100);
  ASSERT_GT(from.y, -500);
  e->Hide();
  EXPECT_FALSE(e->canvasGroup->blocksRaycasts);  // no input as soon as it starts leaving
  Run(2.0f / 60);
  EXPECT_NEAR(At(e).y, from.y, 40);  // no jump back to the authored or hidden show pose
  Run(1.0f);
  EXPECT_FLOAT_EQ(At(e).x, 100);
  // Leaving upwards ends one step above the authored y of 0, while x keeps its authored 100.
  EXPECT_FLOAT_EQ(At(e).y, 600);
  EXPECT_FLOAT_EQ(e->canvasGroup->alpha, 0);
}

TEST_F(UiShowHideTest, HideWaitIsDelayPlusHalfSecondAndHideAllTakesTheLongest) {
  SceneObject* screen = SceneObject::Create("screen");
  UiShowHide* a = Element("a", screen, {0, 0}, [](UiShowHide& s) { s.hideConfig.delay = 0.2f; });
  Element("b", screen, {0, 0}, [](UiShowHide& s) { s.hideConfig.delay = 0; });
  Element("c", screen, {0, 0}, [](UiShowHide& s) { s.hideConfig.delay = 0.3f; });
  Element("elsewhere", nullptr, {0, 0}, [](UiShowHide& s) { s.hideConfig.delay = 5; });
  EXPECT_FLOAT_EQ(a->Hide(), 0.7f);
  // The longest wait below the screen is 0.3 + 0.5 = 0.8. The element with a delay of 5 lies
  // outside the screen and does not count, and a transform without elements gives 0.
  EXPECT_FLOAT_EQ(UiShowHide::HideAll(&screen->GetTransform()), 0.8f);
  SceneObject* empty = SceneObject::Create("empty");
  EXPECT_FLOAT_EQ(UiShowHide::HideAll(&empty->GetTransform()), 0);
}

TEST_F(UiShowHideTest, DelaysOfPresetAndOwnConfigAdd) {
  UiShowHideConfig::instance->configs = {Preset(7, 0.25f, {-1, 0, 0})};
  UiShowHide* e = Element("e", nullptr, {0, 0}, [](UiShowHide& s) {
    s.startConfigId = 7;
    s.startConfig.delay = 0.1f;
    s.startConfig.direction = {0, 5, 0};  // replaced by the preset's
  });
  EXPECT_FLOAT_EQ(At(e).x, 600);  // the preset's direction, already on creation
  EXPECT_FLOAT_EQ(At(e).y, 0);
  e->Show();
  // The preset's 0.25 and the element's own 0.1 are added. At 0.33 seconds the element still
  // waits; at 0.43 it has started to move.
  EXPECT_FLOAT_EQ(e->delayTime, 0.35f);
  Run(0.33f);
  EXPECT_FLOAT_EQ(At(e).x, 600);  // still waiting
  Run(0.1f);
  EXPECT_LT(At(e).x, 600);
  Run(1.0f);
  EXPECT_FLOAT_EQ(At(e).x, 0);
}

TEST_F(UiShowHideTest, PresetMergeKeepsOwnDelayAndUnknownIdsKeepOwnSettings) {
  UiShowHideConfig::instance->configs = {Preset(3, 0.5f, {0, -1, 0}, {2, 2, 2}, 0.25f)};
  UiShowHide* e = Element("e");
  struct Case {
    int id;
    float expectedDelay;
    glm::vec3 expectedDirection;
    float expectedAlpha;
  };
  for (const Case& c : {Case{3, 0.6f, {0, -1, 0}, 0.25f}, Case{4, 0.1f, {1, 0, 0}, 0.75f},
                        Case{0, 0.1f, {1, 0, 0}, 0.75f}, Case{-2, 0.1f, {1, 0, 0}, 0.75f}}) {
    SCOPED_TRACE(c.id);
    // Made afresh for each case, because the merge writes the preset's values into it.
    UiShowHide::Config own;
    own.delay = 0.1f;
    own.direction = {1, 0, 0};
    own.alpha = 0.75f;
    // The summed delay is returned, 0.5 + 0.1 = 0.6, and not written back. If it were stored,
    // merging the same settings again would add the preset's delay twice. Ids without a preset,
    // including 0 and negative ones, return the element's own delay and change nothing.
    EXPECT_FLOAT_EQ(e->GetConfigById(own, c.id), c.expectedDelay);
    EXPECT_EQ(own.direction, c.expectedDirection);
    EXPECT_FLOAT_EQ(own.alpha, c.expectedAlpha);
    EXPECT_FLOAT_EQ(own.delay, 0.1f);
  }
}

TEST_F(UiShowHideTest, ShowAllReachesEnabledElementsBelowTheTransformOnly) {
  SceneObject* screen = SceneObject::Create("screen");
  SceneObject* panel = SceneObject::Create("panel", screen);
  auto dir = [](UiShowHide& s) { s.startConfig.direction = {1, 0, 0}; };
  UiShowHide* deep = Element("deep", panel, {0, 0}, dir);
  UiShowHide* off = Element("off", panel, {0, 0}, dir);
  UiShowHide* outside = Element("outside", nullptr, {0, 0}, dir);
  off->SetEnabled(false);
  // Three elements exist, but a disabled one is not in the list, so showing the screen passes it
  // over and it stays in its hidden pose.
  EXPECT_EQ(UiShowHide::all().size(), 2u);
  UiShowHide::ShowAll(&screen->GetTransform());
  Run(1.1f);
  EXPECT_FLOAT_EQ(At(deep).x, 0);
  EXPECT_FLOAT_EQ(At(off).x, -600);
  EXPECT_FLOAT_EQ(At(outside).x, -600);
}

TEST_F(UiShowHideTest, AutoShowBeforeTheFirstFrame) {
  auto dir = [](UiShowHide::AutoShow mode) {
    return [mode](UiShowHide& s) {
      s.autoShow = mode;
      s.startConfig.direction = {1, 0, 0};
    };
  };
  // Hierarchy also shows the elements below it, so the child appears although its own setting is
  // Off.
  UiShowHide* root = Element("root", nullptr, {0, 0}, dir(UiShowHide::AutoShow::Hierarchy));
  UiShowHide* child =
      Element("child", root->GetSceneObject(), {0, 0}, dir(UiShowHide::AutoShow::Off));
  UiShowHide* self = Element("self", nullptr, {0, 0}, dir(UiShowHide::AutoShow::This));
  UiShowHide* idle = Element("idle", nullptr, {0, 0}, dir(UiShowHide::AutoShow::Off));
  Run(1.1f);
  EXPECT_FLOAT_EQ(At(root).x, 0);
  EXPECT_FLOAT_EQ(At(child).x, 0);
  EXPECT_FLOAT_EQ(At(self).x, 0);
  EXPECT_FLOAT_EQ(At(idle).x, -600);
}

TEST_F(UiShowHideTest, OvershootingCurveMovesPastThePoseWhileAlphaStaysInRange) {
  UiShowHide* e = Element("e", nullptr, {0, 0}, [](UiShowHide& s) {
    s.startConfig.direction = {1, 0, 0};
    // The curve reaches 1.5 halfway: -600 + 1.5 * 600 = 300, beyond the pose, before it settles at
    // 1. Alpha follows the same curve but must not exceed 1.
    s.startConfig.curve.keys = {{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}};
  });
  e->Show();
  float furthest = -1e9f;
  float maxAlpha = 0;
  for (int i = 0; i < 70; ++i) {
    EngineLoop::Get().RunFrame();
    furthest = std::max(furthest, At(e).x);
    maxAlpha = std::max(maxAlpha, e->canvasGroup->alpha);
  }
  EXPECT_NEAR(furthest, 300, 5);  // 1.5 of the 600 way, past the authored x = 0
  EXPECT_FLOAT_EQ(maxAlpha, 1);
  EXPECT_FLOAT_EQ(At(e).x, 0);
}

TEST_F(UiShowHideTest, RequestDuringDelayReplacesThePendingOne) {
  UiShowHide* e = Element("e", nullptr, {0, 0}, [](UiShowHide& s) {
    s.startConfig.direction = {1, 0, 0};
    s.hideConfig.direction = {0, 1, 0};
    s.hideConfig.delay = 0.5f;
  });
  e->Show();
  Run(1.1f);
  e->Hide();
  Run(0.2f);
  e->Show();  // the pending hide never runs
  // Runs well past the half-second delay of the hide, so a hide that was still pending would have
  // moved the element up by now.
  Run(1.1f);
  EXPECT_FLOAT_EQ(At(e).x, 0);
  EXPECT_FLOAT_EQ(At(e).y, 0);
  EXPECT_TRUE(e->canvasGroup->blocksRaycasts);
}

TEST_F(UiShowHideTest, VisibleWritesShowAndHide) {
  UiShowHide* e = Element("e", nullptr, {0, 0}, [](UiShowHide& s) { s.hideConfig.delay = 0.2f; });
  e->SetVisible(false);
  // The delay shows which transition was started: 0.2 belongs to the hide settings, 0 to the show
  // settings.
  EXPECT_FLOAT_EQ(e->delayTime, 0.2f);
  EXPECT_TRUE(e->GetSceneObject()->ActiveSelf());  // hiding animates; the object stays active
  e->SetVisible(true);
  EXPECT_FLOAT_EQ(e->delayTime, 0);
  EXPECT_TRUE(e->Visible());
}

namespace {
struct Screen : GameState {};
}  // namespace

TEST_F(UiShowHideTest, ClosingScreenWaitsForItsElements) {
  SceneObject* root = SceneObject::Create("screen");
  auto* screen = root->AddComponent<Screen>();
  Element("title", root, {0, 0}, [](UiShowHide& s) { s.hideConfig.delay = 0.4f; });
  UiShowHide* off = Element("off", root, {0, 0}, [](UiShowHide& s) { s.hideConfig.delay = 3; });
  off->SetEnabled(false);
  // The title needs 0.4 + 0.5 = 0.9. The disabled element would ask for 3.5 and must not hold up
  // the screen.
  EXPECT_FLOAT_EQ(screen->PreClose(), 0.9f);
}

TEST_F(UiShowHideTest, AuthoredPresetsLoadWithDistinctIds) {
  // Drops the presets already in memory, so that Instance() below loads the authored ones from the
  // assets folder.
  UiShowHideConfig::instance.reset();
  Engine::AssetStore::SetRoot(std::string(ZEL_SOURCE_DIR) + "/assets");
  const auto& configs = UiShowHideConfig::Instance().configs;
  ASSERT_GE(configs.size(), 6u);
  std::vector<int> ids;
  for (const auto& c : configs) {
    EXPECT_GT(c.id, 0) << c.name;
    EXPECT_FALSE(c.name.empty());
    EXPECT_FLOAT_EQ(c.curve.Evaluate(1), 1) << c.name;  // every preset ends on its pose
    ids.push_back(c.id);
  }
  // adjacent_find compares neighbours only, so the ids have to be sorted for equal ones to meet.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  Engine::AssetStore::SetRoot({});
}

TEST(UiShowHideConfigTest, MissingIdsFollowTheLargestInListOrder) {
  UiShowHideConfig c;
  c.configs.resize(4);
  c.configs[0].id = 0;
  c.configs[1].id = 5;
  c.configs[2].id = -1;
  c.configs[3].id = 2;
  // Ids of zero or less count as missing. The largest id is 5, so they become 6 and 7 in list
  // order; unused numbers below 5, such as 1 and 3, are not filled.
  c.AssignMissingIds();
  EXPECT_EQ(c.configs[0].id, 6);
  EXPECT_EQ(c.configs[1].id, 5);
  EXPECT_EQ(c.configs[2].id, 7);
  EXPECT_EQ(c.configs[3].id, 2);
}

TEST_F(UiShowHideTest, AnimatorRestsWhileHidingAndResumesWhenShown) {
  // Builds the object in one batch, with the animation added before the component that has to find
  // it.
  Engine::World::Get().BeginBatch();
  SceneObject* o = SceneObject::Create("badge");
  o->AddComponent<Engine::RectTransform>();
  auto* clips = o->AddComponent<Engine::Animation>();
  auto* e = o->AddComponent<UiShowHide>();
  Engine::World::Get().EndBatch();
  ASSERT_EQ(e->animator.Get(), clips);
  e->Hide();
  EXPECT_FALSE(clips->Enabled());  // its clips would fight the transition
  Run(1.1f);
  EXPECT_FALSE(clips->Enabled());
  e->Show();
  Run(0.5f);
  // Showing does not bring the clips back at once: they stay off halfway in and resume when the
  // one-second show is over.
  EXPECT_FALSE(clips->Enabled());
  Run(0.6f);
  EXPECT_TRUE(clips->Enabled());
}
