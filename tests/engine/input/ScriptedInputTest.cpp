/*
 * Feeds scripted pointer, key and text input through the engine's frame loop and checks what a
 * component sees of it. The fixture makes the script the input source, registers the input
 * subsystem with the loop and creates a recorder that takes one sample per frame. Tests queue
 * steps, run a number of frames and compare samples by index, so seen[i] is frame i.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {
// What a component saw of the pointer, frame by frame.
struct Seen {
  bool down, held, up;
  glm::vec2 pos;
  bool back;
  std::string text;
};
// Samples inside OnFrame because a down or up edge lasts a single frame and would be gone once
// RunFrames returns.
class Recorder : public Component {
 public:
  std::vector<Seen> seen;
  void OnFrame() override {
    seen.push_back({Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(),
                    Input::PointerPosition(), Input::GetBackKeyDown(), Input::TextTyped()});
  }
};

class ScriptedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    // Input state is shared by the whole process, so leftovers are cleared before the script
    // becomes the source.
    Input::Reset();
    EngineLoop::Get().AddSubsystem(&subsystem_);
    script_ = std::make_shared<ScriptedInput>();
    Input::SetSource(script_);
    rec_ = SceneObject::Create("Recorder")->AddComponent<Recorder>();
  }
  void TearDown() override {
    // The loop holds the address of a fixture member, so it has to be taken out before the fixture
    // goes away.
    EngineLoop::Get().RemoveSubsystem(&subsystem_);
    Input::Reset();
    context_.reset();
  }
  InputSubsystem subsystem_;
  std::shared_ptr<ScriptedInput> script_;
  // Not owned here: the component belongs to its scene object.
  Recorder* rec_ = nullptr;

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(ScriptedInputTest, PressHoldMoveReleaseGiveOneEdgeEach) {
  // The steps take 1 + 2 + 2 + 1 = 6 frames, which leaves the seventh idle.
  script_->Press({100, 200}).Hold(2).Move({160, 260}, 2).Release();
  EngineLoop::Get().RunFrames(7);
  ASSERT_EQ(rec_->seen.size(), 7u);
  const auto& s = rec_->seen;
  // Frame by frame: down edge, held, held, moving, moving, up edge, idle.
  EXPECT_TRUE(s[0].down && s[0].held && !s[0].up);
  EXPECT_EQ(s[0].pos, glm::vec2(100, 200));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(!s[i].down && s[i].held && !s[i].up) << i;
  // The move covers 60 units on each axis in two frames, so the first adds 30 to (100, 200).
  EXPECT_EQ(s[3].pos, glm::vec2(130, 230));  // halfway
  EXPECT_EQ(s[4].pos, glm::vec2(160, 260));
  EXPECT_TRUE(!s[5].down && !s[5].held && s[5].up);
  EXPECT_EQ(s[5].pos, glm::vec2(160, 260));  // released where it was
  EXPECT_TRUE(!s[6].down && !s[6].held && !s[6].up);
}

TEST_F(ScriptedInputTest, ATapStillShowsBothEdgesAndTheStateHoldsWhenTheQueueRunsOut) {
  // A tap takes two frames, down then up, so the press lands on the third.
  script_->Tap({10, 10}).Press({50, 50});
  EngineLoop::Get().RunFrames(5);
  const auto& s = rec_->seen;
  EXPECT_TRUE(s[0].down);
  EXPECT_TRUE(s[1].up);
  EXPECT_TRUE(s[2].down);
  // Nothing more queued: the finger stays down without new edges.
  EXPECT_TRUE(s[3].held && !s[3].down);
  EXPECT_TRUE(s[4].held && !s[4].down);
  EXPECT_EQ(script_->Pending(), 0u);
}

TEST_F(ScriptedInputTest, BackKeyAndTextAreReportedOnce) {
  // Back is frame 0, the hold is frame 1 and the text arrives in frame 2, then is empty again in
  // frame 3.
  script_->Back().Hold(1).Type("hé");
  EngineLoop::Get().RunFrames(4);
  const auto& s = rec_->seen;
  EXPECT_TRUE(s[0].back);
  EXPECT_FALSE(s[1].back);
  EXPECT_FALSE(s[2].back);
  EXPECT_EQ(s[2].text, "hé");
  EXPECT_EQ(s[3].text, "");
  EXPECT_FALSE(Input::GetKey(Key::Back));
}
