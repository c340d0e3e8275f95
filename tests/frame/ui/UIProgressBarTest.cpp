/*
 * Checks that a progress bar sets its width to value / maximum of its full width. The full width
 * is read once, on the first Set, and later calls measure against it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/EngineLoop.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/UIProgressBar.h"
#include "tests/support/TestContext.h"

using namespace Lumora;

namespace {
class UIProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
  }
  void TearDown() override { context_.reset(); }
  UIProgressBar* Bar(float width) {
    Engine::SceneObject* o = Engine::SceneObject::Create("bar");
    o->AddComponent<Engine::RectTransform>()->SetSizeDelta({width, 20});
    return o->AddComponent<UIProgressBar>();
  }
  static float Width(UIProgressBar* b) { return b->rectTransform()->Size().x; }

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(UIProgressBarTest, WidthFollowsTheFractionOfTheAuthoredWidth) {
  struct Case {
    float value, maxValue, width;
  };
  // With a full width of 200, 3 of 10 gives 60. Values outside the range are clamped: 12 of 10
  // stays at 200 and -1 gives 0.
  for (const Case& c : {Case{3, 10, 60}, Case{12, 10, 200}, Case{-1, 10, 0}, Case{10, 10, 200}}) {
    SCOPED_TRACE(c.value);
    UIProgressBar* b = Bar(200);
    b->Set(c.value, c.maxValue);
    EXPECT_FLOAT_EQ(Width(b), c.width);
  }
}

TEST_F(UIProgressBarTest, FullWidthIsTakenOnceOnTheFirstSet) {
  UIProgressBar* b = Bar(200);
  // A maximum of zero leaves the width alone, as there is no fraction to compute.
  b->Set(5, 0);  // no change, but the full width is known from here on
  EXPECT_FLOAT_EQ(Width(b), 200);
  EXPECT_FLOAT_EQ(b->initwidth, 200);
  b->Set(1, 4);
  EXPECT_FLOAT_EQ(Width(b), 50);
  // 3 / 4 of 200 is 150; measured against the current 50 it would be 37.5.
  b->Set(3, 4);  // measured against the full bar, not the shrunk one
  EXPECT_FLOAT_EQ(Width(b), 150);
}

TEST_F(UIProgressBarTest, ZeroWidthBarStaysUntouched) {
  UIProgressBar* b = Bar(0);
  b->Set(1, 2);
  EXPECT_FLOAT_EQ(Width(b), 0);
}
