/*
 * Drives small UI, animation and camera components frame by frame and compares the state they
 * leave with values worked out by hand. A case builds its objects in the context that the fixture
 * makes for it, then moves time either by calling a component's step directly or by running the
 * engine loop at 60 frames a second. Components that read their fields on creation are added
 * inside a world batch, so the fields are in place before the creation calls run. The random
 * generator is seeded per case, which makes random starts and draws repeatable.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/core/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Random.h"
#include "frame/ui/FitToWidthProjection.h"
#include "frame/ui/SequentialAnimation.h"
#include "frame/ui/SimpleAnimation.h"
#include "frame/ui/UIColorAnimation.h"
#include "frame/ui/UIScrollOptimizer.h"
#include "services/helpers/AutoRotate.h"
#include "tests/support/TestContext.h"

using namespace Lumora;
using Engine::EngineLoop;
using Engine::SceneObject;

namespace {
class WidgetsTest : public ::testing::Test {
 protected:
  // The seed is set again for each case, so the draws of one case don't depend on which cases ran
  // before it.
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    Engine::Random::SeedGlobal(7);
  }
  void TearDown() override { context_.reset(); }

 private:
  std::optional<TestSupport::TestContext> context_;
};

// Only name, length in seconds and wrap mode are set. The clip has no curves, so the cases can
// look at play time and clip choice but not at any animated value.
std::shared_ptr<Engine::AnimationClip> Clip(
    const std::string& name, float length,
    Engine::AnimationClip::Wrap wrap = Engine::AnimationClip::Wrap::Once) {
  auto c = std::make_shared<Engine::AnimationClip>();
  c->name = name;
  c->length = length;
  c->wrap = wrap;
  return c;
}
}  // namespace

// From 0.25, a step of 0.5 gives 0.75 in every mode. Ten more steps of 0.1 bring the raw time to
// 1.75: Once stays at 1, Loop wraps to 0.75 and PingPong runs back to 2 - 1.75 = 0.25.
TEST_F(WidgetsTest, ColourAnimationWrapModes) {
  struct Case {
    UIColorAnimation::WrapMode mode;
    float start;
    float afterHalfSecond;
    float afterSecondAndHalf;
  };
  // length 1, speed 1; a gradient from black to white, so the red channel is the time.
  for (const Case& c : {Case{UIColorAnimation::WrapMode::Once, 0.25f, 0.75f, 1.0f},
                        Case{UIColorAnimation::WrapMode::Loop, 0.25f, 0.75f, 0.75f},
                        Case{UIColorAnimation::WrapMode::PingPong, 0.25f, 0.75f, 0.25f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SceneObject* o = SceneObject::Create("o");
    o->AddComponent<Engine::RectTransform>();
    auto* image = o->AddComponent<Engine::UI::Image>();
    auto* anim = o->AddComponent<UIColorAnimation>();
    // The graphic was never assigned here; the component has to find the image on its own object.
    EXPECT_EQ(anim->graphic.Get(), image);
    anim->gradient.colorKeys = {{{0, 0, 0}, 0}, {{1, 1, 1}, 1}};
    anim->wrapMode = c.mode;
    anim->time = c.start;
    anim->Step(0.5f);
    EXPECT_NEAR(image->color.r, c.afterHalfSecond, 1e-4f);
    for (int i = 0; i < 10; ++i) anim->Step(0.1f);
    // The tolerance is just over one 0.1 step, so rounding near a wrap point can't fail the case.
    EXPECT_NEAR(image->color.r, c.afterSecondAndHalf, 0.11f);
  }
}

// The start time is random within the length, so both gradient keys hold the same colour and the
// same alpha. Whatever time was drawn, the sample is (1, 0, 0, 0.5), and the results depend on the
// copy mode alone.
TEST_F(WidgetsTest, ColourAnimationCopyModesAndRandomStart) {
  SceneObject* o = SceneObject::Create("o");
  o->AddComponent<Engine::RectTransform>();
  auto* image = o->AddComponent<Engine::UI::Image>();
  Engine::World::Get().BeginBatch();
  auto* anim = o->AddComponent<UIColorAnimation>();
  anim->length = 4;
  anim->speed = 0;
  anim->gradient.colorKeys = {{{1, 0, 0}, 0}, {{1, 0, 0}, 1}};
  anim->gradient.alphaKeys = {{0.5f, 0}, {0.5f, 1}};
  Engine::World::Get().EndBatch();
  EXPECT_GE(anim->time, 0);
  EXPECT_LE(anim->time, 4);
  image->color = {0, 1, 1, 1};
  anim->copyMode = UIColorAnimation::CopyMode::A;
  anim->Step(0);
  // Only alpha comes from the gradient; the image keeps its own red, green and blue.
  EXPECT_EQ(image->color, glm::vec4(0, 1, 1, 0.5f));
  anim->copyMode = UIColorAnimation::CopyMode::RGB;
  image->color = {0, 1, 1, 1};
  anim->Step(0);
  EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 1));
  anim->copyMode = UIColorAnimation::CopyMode::All;
  anim->Step(0);
  // The image still holds (1, 0, 0, 1) from the RGB step, so the alpha of 0.5 is what shows that
  // All copies the fourth channel too.
  EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 0.5f));
}

namespace {
// One object with a clip player and three records whose last three numbers are id, group and
// chance. Idle is alone in group 0; Wave and Jump share group 1 with chances 3 and 1. The members
// initialise in declaration order, so the object exists before the player is added to it.
struct Clips {
  SceneObject* o = SceneObject::Create("clips");
  Engine::Animation* player = o->AddComponent<Engine::Animation>();
  SimpleAnimation* anim = nullptr;
  Clips() {
    player->AddClip(Clip("idle", 2));
    player->AddClip(Clip("wave", 1));
    player->AddClip(Clip("jump", 1));
    Engine::World::Get().BeginBatch();
    anim = o->AddComponent<SimpleAnimation>();
    anim->animations = {{"Idle", "idle", "", 3, 0, 1},
                        {"Wave", "wave", "", 4, 1, 3},
                        {"Jump", "jump", "", 5, 1, 1}};
    Engine::World::Get().EndBatch();
  }
};
}  // namespace

TEST_F(WidgetsTest, ClipPlayerByIdRestartsUnlessJustOnce) {
  Clips c;
  ASSERT_EQ(c.anim->target.Get(), c.player);
  EXPECT_EQ(c.anim->PlayById(3)->name, "idle");
  EXPECT_FLOAT_EQ(c.anim->animLength, 2);
  EngineLoop::Get().RunFrames(30);
  EXPECT_NEAR(c.player->PlayTime(), 0.5f, 1e-3f);
  c.anim->PlayById(3, true);
  EXPECT_NEAR(c.player->PlayTime(), 0.5f, 1e-3f);  // left running
  // With the just-once flag the length becomes the time left: 2 - 0.5 = 1.5 seconds.
  EXPECT_NEAR(c.anim->animLength, 1.5f, 1e-3f);
  c.anim->PlayById(3);
  EXPECT_FLOAT_EQ(c.player->PlayTime(), 0);  // restarted
  // An unknown id returns null and leaves the current clip and its id alone.
  EXPECT_EQ(c.anim->PlayById(99), nullptr);
  EXPECT_EQ(c.anim->CurrentId, 3);
  c.anim->Stop();
  EXPECT_EQ(c.anim->CurrentId, -1);
  EXPECT_FALSE(c.player->IsPlaying());
}

TEST_F(WidgetsTest, RandomClipsFollowChancesAndDiscardNextKeepsTheRunningOne) {
  Clips c;
  c.anim->PlayById(3);
  // A clip with time left stays with DiscardNext.
  EXPECT_EQ(c.anim->PlayRandom(1, SimpleAnimation::Mode::DiscardNext)->name, "idle");
  EXPECT_EQ(c.anim->groups.size(), 4u);  // 3 + 1 by chance
  std::map<int, int> drawn;
  for (int i = 0; i < 4000; ++i) {
    c.anim->CurrentId = -1;  // count every draw as a new clip
    c.anim->PlayRandom(1);
    ++drawn[c.anim->CurrentId];
  }
  EXPECT_EQ(drawn.count(3), 0u);
  // Of 4000 draws about 3000 should be id 4 and 1000 id 5. The margin of 0.35 is roughly three
  // standard deviations of that ratio.
  EXPECT_NEAR(static_cast<double>(drawn[4]) / drawn[5], 3.0, 0.35);
  // The same id drawn again is not restarted; only its time left starts over.
  c.anim->animations[1].chance = 0;
  // Group 1 was also the last group drawn, so this is cleared after the chance changes. The next
  // draw must see the chance of 0 and leave id 5 as the one choice.
  c.anim->lastGroup = -1;
  c.anim->PlayRandom(1);
  ASSERT_EQ(c.anim->CurrentId, 5);
  EngineLoop::Get().RunFrames(30);
  c.anim->PlayRandom(1);
  EXPECT_NEAR(c.player->PlayTime(), 0.5f, 1e-3f);
  // This is the full second, not the half second that is left, unlike the just-once path of
  // PlayById.
  EXPECT_FLOAT_EQ(c.anim->animLength, 1);
  // A group without records keeps what plays.
  EXPECT_EQ(c.anim->PlayRandom(7)->name, "jump");
}

TEST_F(WidgetsTest, ClipSequenceStartsAtTheSecondAndWraps) {
  SceneObject* o = SceneObject::Create("seq");
  auto* player = o->AddComponent<Engine::Animation>();
  player->AddClip(Clip("a", 0.5f));
  player->AddClip(Clip("b", 0.5f));
  player->AddClip(Clip("c", 0.5f));
  Engine::World::Get().BeginBatch();
  auto* seq = o->AddComponent<SequentialAnimation>();
  seq->animations = {{"a"}, {"b"}, {"c"}};
  Engine::World::Get().EndBatch();
  std::vector<std::string> played;
  // Each clip lasts 30 frames, so 130 frames reach into the fifth clip with about 10 frames to
  // spare. A name is stored only when it differs from the last one.
  for (int i = 0; i < 130; ++i) {
    EngineLoop::Get().RunFrame();
    const auto* clip = player->CurrentClip();
    if (clip && (played.empty() || played.back() != clip->name)) played.push_back(clip->name);
  }
  EXPECT_EQ(played, (std::vector<std::string>{"b", "c", "a", "b", "c"}));
}

TEST_F(WidgetsTest, FitToWidthKeepsTheHorizontalScale) {
  SceneObject* o = SceneObject::Create("camera");
  auto* camera = o->AddComponent<Engine::Camera>();
  camera->fieldOfView = 30;
  auto* fit = o->AddComponent<FitToWidthProjection>();
  ASSERT_TRUE(fit->Enabled());
  EngineLoop::Get().RunFrame();
  // The whole 30 degrees go into the tangent, not half of them. The horizontal scale is therefore
  // 1 / 0.577 = 1.732 at any aspect, and the aspect goes into the vertical scale instead.
  const float t = std::tan(30.0f * static_cast<float>(M_PI) / 180.0f);
  const glm::mat4 m = camera->ProjectionMatrix();
  EXPECT_FLOAT_EQ(m[0][0], 1 / t);
  EXPECT_FLOAT_EQ(m[1][1], camera->Aspect() / t);
  EXPECT_EQ(camera->transparencySortMode, Engine::TransparencySortMode::Orthographic);
  fit->SetEnabled(false);
  EXPECT_FALSE(camera->HasCustomProjection());

  SceneObject* bare = SceneObject::Create("no camera");
  // Without a camera on its object the component turns itself off when it is added.
  EXPECT_FALSE(bare->AddComponent<FitToWidthProjection>()->Enabled());
}

TEST_F(WidgetsTest, AutoRotateTurnsOnGameTime) {
  SceneObject* o = SceneObject::Create("spinner");
  auto* spin = o->AddComponent<Infrastructure::AutoRotate>();
  spin->rotation = {0, 90, 0};
  EngineLoop::Get().RunFrames(60);
  // One frame turns 1.5 degrees, so a tolerance of 0.5 still catches a single frame too many or
  // too few.
  EXPECT_NEAR(o->GetTransform().LocalEulerAngles().y, 90, 0.5f);
  Engine::Time::SetTimeScale(0);
  EngineLoop::Get().RunFrames(30);
  Engine::Time::SetTimeScale(1);
  EXPECT_NEAR(o->GetTransform().LocalEulerAngles().y, 90, 0.5f);
}

TEST_F(WidgetsTest, ScrollOptimizerSwitchesRowsOutOfView) {
  // A 300-high viewport with the content's top at its top; rows 100 high going down.
  SceneObject* viewport = SceneObject::Create("viewport");
  viewport->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 300});
  SceneObject* content = SceneObject::Create("content", viewport);
  auto* contentRect = content->AddComponent<Engine::RectTransform>();
  contentRect->SetSizeDelta({200, 1000});
  std::vector<SceneObject*> rows;
  for (int i = 0; i < 6; ++i) {
    SceneObject* row = SceneObject::Create("row", content);
    auto* r = row->AddComponent<Engine::RectTransform>();
    r->SetSizeDelta({200, 100});
    r->SetAnchoredPosition({0, -100.0f * static_cast<float>(i)});
    // Every row needs a child, because with child management on it is the child that gets
    // switched.
    SceneObject::Create("cell", row);
    rows.push_back(row);
  }
  auto* opt = content->AddComponent<UIScrollOptimizer>();
  EngineLoop::Get().RunFrame();
  std::vector<bool> shown;
  for (SceneObject* r : rows) {
    EXPECT_TRUE(r->ActiveSelf());  // rows stay; their children switch
    shown.push_back(r->GetTransform().GetChild(0)->GetSceneObject()->ActiveSelf());
  }
  std::vector<bool> expected;
  for (SceneObject* r : rows) expected.push_back(opt->IsVisible(*Engine::RectTransform::Of(r)));
  EXPECT_EQ(shown, expected);
  // Both states must occur, or the comparison above would also pass if everything were shown or
  // everything hidden.
  EXPECT_NE(std::count(shown.begin(), shown.end(), true), 0);
  EXPECT_NE(std::count(shown.begin(), shown.end(), false), 0);

  // Scrolled by 300: the next page shows at the next poll, a quarter second later.
  opt->manageChild = false;
  contentRect->SetAnchoredPosition(contentRect->AnchoredPosition() + glm::vec2(0, 300));
  std::vector<bool> later;
  for (SceneObject* r : rows) later.push_back(opt->IsVisible(*Engine::RectTransform::Of(r)));
  EXPECT_NE(later, expected);
  // A quarter second is 15 frames; the sixteenth makes sure the poll has happened despite
  // rounding. With child management off, the rows themselves now switch.
  EngineLoop::Get().RunFrames(16);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->ActiveSelf(), later[i]) << i;
}
