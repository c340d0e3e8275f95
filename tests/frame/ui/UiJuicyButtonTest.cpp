/*
 * Checks a button wrapper that finds the button, caption and particles in its own object tree and
 * drives them together. Fading and blocking touches go through a canvas group, which takes over
 * the alpha of the button's disabled tint. Clicks on the inner button are passed on to the
 * wrapper's listeners.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/EngineLoop.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/UiJuicyButton.h"
#include "tests/support/TestContext.h"

using namespace Lumora;

namespace {
class UiJuicyButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    // The whole tree is built in one batch, and the wrapper is added after the parts it has to
    // find. The tests read the found parts right after EndBatch.
    Engine::World::Get().BeginBatch();
    Engine::SceneObject* o = Engine::SceneObject::Create("Play");
    o->AddComponent<Engine::RectTransform>();
    button = o->AddComponent<Engine::UI::Button>();
    // Half transparent, unlike the 1 it is set to later, so the tests can see the value move to
    // the wrapper.
    button->colors.disabledColor.a = 0.5f;
    Engine::SceneObject* label = Engine::SceneObject::Create("Label", o);
    label->AddComponent<Engine::RectTransform>();
    caption = label->AddComponent<Engine::UI::Text>();
    Engine::SceneObject* fx = Engine::SceneObject::Create("Sparkles", o);
    fx->AddComponent<Engine::RectTransform>();
    sparkles = fx->AddComponent<UiParticle>();
    // The effect does not start by itself, so when it plays, the wrapper has started it.
    sparkles->playOnCreate = false;
    juicy = o->AddComponent<UiJuicyButton>();
    Engine::World::Get().EndBatch();
  }
  void TearDown() override { context_.reset(); }

  Engine::UI::Button* button = nullptr;
  Engine::UI::Text* caption = nullptr;
  UiParticle* sparkles = nullptr;
  UiJuicyButton* juicy = nullptr;

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(UiJuicyButtonTest, FindsItsPartsSparklesAndRaisesClicks) {
  EXPECT_EQ(juicy->button.Get(), button);
  EXPECT_EQ(juicy->caption.Get(), caption);
  ASSERT_EQ(juicy->particles.size(), 1u);
  ASSERT_TRUE(juicy->canvasGroup);
  // The group fades the button; its own disabled tint no longer does.
  EXPECT_FLOAT_EQ(juicy->disabledColorAlpha, 0.5f);
  // If the tint kept its 0.5 as well, a disabled button would be faded twice, to 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(button->colors.disabledColor.a, 1);
  Engine::EngineLoop::Get().RunFrame();
  EXPECT_TRUE(sparkles->IsPlaying());
  int clicks = 0;
  juicy->OnClick.Add([&] { ++clicks; });
  button->onClick.Invoke();
  EXPECT_EQ(clicks, 1);
  juicy->SetText("PLAY");
  EXPECT_EQ(caption->text, "PLAY");
  juicy->SetActive(false);
  // Switching the wrapper off deactivates the whole button object, not just the component.
  EXPECT_FALSE(button->GetSceneObject()->ActiveSelf());
}

TEST_F(UiJuicyButtonTest, NotInteractableFadesIgnoresTouchesAndStopsSparkling) {
  Engine::EngineLoop::Get().RunFrame();
  juicy->SetInteractable(false);
  // The alpha saved from the disabled tint is now applied to the group, and so to the caption as
  // well.
  EXPECT_FLOAT_EQ(juicy->canvasGroup->alpha, 0.5f);
  EXPECT_FALSE(juicy->canvasGroup->blocksRaycasts);
  EXPECT_FALSE(sparkles->IsPlaying());
  EXPECT_TRUE(button->interactable);  // left to the group
  juicy->SetInteractable(true);
  EXPECT_FLOAT_EQ(juicy->canvasGroup->alpha, 1);
  EXPECT_TRUE(juicy->canvasGroup->blocksRaycasts);
  EXPECT_TRUE(sparkles->IsPlaying());
}
