/*
 * Drives the confirm popup through GameManager with scripted input and checks its layout, its
 * text, its answers and its click sound. Each test starts from a reset GameManager, the assets of
 * the source tree and an input subsystem hooked into the engine loop. A test opens a popup, calls
 * Setup with the buttons to show and a callback, then invokes the buttons directly or sends the
 * back key. Answers are gathered in a vector, so a missing or a second answer shows as well as a
 * wrong one.
 */
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "frame/AudioManager.h"
#include "frame/FrameComponents.h"
#include "frame/GameManager.h"
#include "frame/Popup_Confirm.h"
#include "tests/frame/FrameTestSupport.h"

using namespace Lumora;

namespace {
class PopupConfirmTest : public FrameTest::Fixture {
 protected:
  void SetUp() override {
    FrameTest::Fixture::SetUp();
    GameManager::ResetAll();
    Engine::RegisterUiComponents();
    RegisterFrameComponents();
    Engine::AssetStore::SetRoot(std::string(ZEL_SOURCE_DIR) + "/assets");
    script = std::make_shared<Engine::ScriptedInput>();
    Engine::Input::SetSource(script);
    // The loop gets the address of a fixture member, so TearDown must remove it before the fixture
    // is destroyed.
    Engine::EngineLoop::Get().AddSubsystem(&input);
    Engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();
  }
  void TearDown() override {
    Engine::EngineLoop::Get().RemoveSubsystem(&input);
    Engine::Input::Reset();
    GameManager::ResetAll();
    Engine::AssetStore::SetRoot({});
    FrameTest::Fixture::TearDown();
  }
  std::shared_ptr<Engine::ScriptedInput> script;
  Engine::InputSubsystem input;
};
}  // namespace

TEST_F(PopupConfirmTest, OkOnlyIgnoresTheBackgroundAndTheBackKeyAnswersNo) {
  auto* popup = GameManager::OpenPopup<Popup_Confirm>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetSceneObject()->Name(), "Popup_Confirm");
  std::vector<bool> answers;
  // Read before Setup, because Setup for a lone button moves the lower edge of the text; the test
  // checks the change, not an absolute value.
  float insetBefore = Engine::RectTransform::Of(popup->descLabel->GetSceneObject())->OffsetMin().y;
  popup->Setup("Quit the game?", true, false, [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(popup->descLabel->text, "Quit the game?");
  EXPECT_FALSE(popup->cancelButton->GetSceneObject()->ActiveSelf());
  // A lone OK button stands in the middle of the panel, not where the pair puts it.
  EXPECT_FLOAT_EQ(
      Engine::RectTransform::Of(popup->okButton->GetSceneObject())->AnchoredPosition().x, 0);
  EXPECT_FLOAT_EQ(Engine::RectTransform::Of(popup->descLabel->GetSceneObject())->OffsetMin().y,
                  insetBefore + 55);
  // With no cancel button shown, a tap on the background must leave the question open.
  popup->backgroundCancelButton->onClick.Invoke();
  EXPECT_TRUE(answers.empty());
  // The back key still answers when there is no cancel button: it counts as no, and the popup is
  // closed after it.
  script->Back();
  Engine::EngineLoop::Get().RunFrames(2);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
}

TEST_F(PopupConfirmTest, ButtonsAnswerOnceAndTextIsFormatted) {
  auto* popup = GameManager::OpenPopup<Popup_Confirm>();
  ASSERT_NE(popup, nullptr);
  std::vector<bool> answers;
  // Set up alone first, then as a pair: the pair stands side by side again, OK on the right.
  popup->Setup(true, false, nullptr);
  // The second Setup on the same popup also replaces the null callback of the first, so the
  // answers below arrive here.
  popup->Setup(true, true, [&](bool ok) { answers.push_back(ok); });
  auto x = [](Engine::UI::Button* b) {
    return Engine::RectTransform::Of(b->GetSceneObject())->AnchoredPosition().x;
  };
  EXPECT_GT(x(popup->okButton.Get()), 0);
  // The pair is symmetrical about the middle: if OK stands at x, cancel stands at -x.
  EXPECT_FLOAT_EQ(x(popup->okButton.Get()), -x(popup->cancelButton.Get()));
  // Arguments fill the numbered places and doubled braces become single ones, so {{sure}} ends as
  // {sure}.
  popup->SetText("Buy {0} for {1} gems? {{sure}}", std::vector<std::string>{"Hero", "300"});
  EXPECT_EQ(popup->descLabel->text, "Buy Hero for 300 gems? {sure}");
  // Without an argument list the text is taken as it is, so {0} stays.
  popup->SetText("Keep {0} as is");
  EXPECT_EQ(popup->descLabel->text, "Keep {0} as is");
  popup->okButton->onClick.Invoke();
  popup->cancelButton->onClick.Invoke();  // during the hide: no second answer
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(PopupConfirmTest, PanelHeightFollowsTheTextWithinItsBounds) {
  auto* shortOne = GameManager::OpenPopup<Popup_Confirm>();
  shortOne->Setup("Hi", true, true, nullptr);
  // Opened while the first popup is still up; both panels are measured below, so opening another
  // must not destroy the one beneath.
  auto* longOne = GameManager::OpenPopup<Popup_Confirm>();
  std::string text;
  // 28 characters repeated 60 times give 1680, far more than the panel can grow to show.
  for (int i = 0; i < 60; ++i) text += "A rather long question line ";
  longOne->Setup(text, true, true, nullptr);
  Engine::EngineLoop::Get().RunFrames(1);
  // 280 is the lower bound, reached by two letters, and 450 the upper one, reached by the long
  // text.
  EXPECT_FLOAT_EQ(shortOne->panel->SizeDelta().y, 280);
  EXPECT_FLOAT_EQ(longOne->panel->SizeDelta().y, 450);
}

// OK and cancel click as every button does; the dimmed background that also answers stays quiet.
TEST_F(PopupConfirmTest, TheAnswerButtonsClickAndTheBackgroundStaysQuiet) {
  // The audio system has to be in place before AudioManager initialises; the null backend lets
  // sounds be counted without a device.
  Engine::AudioSystem::Install(std::make_unique<Engine::NullAudioBackend>());
  AudioManager::OnInitialize();
  auto clicks = [] { return AudioManager::soundSource->OneShotCount(); };
  auto* beside = GameManager::OpenPopup<Popup_Confirm>();
  // Without a click sound the zero count below would pass for the wrong reason.
  ASSERT_TRUE(beside->clickSound);
  beside->Setup("Quit the game?", true, true, nullptr);
  beside->backgroundCancelButton->onClick.Invoke();
  EXPECT_EQ(clicks(), 0);
  for (bool ok : {true, false}) {
    // A popup answers only once, so each button needs a fresh one.
    auto* popup = GameManager::OpenPopup<Popup_Confirm>();
    popup->Setup("Quit the game?", true, true, nullptr);
    // The one-shot count keeps growing across popups, so each click is judged by the difference it
    // makes.
    const int before = clicks();
    (ok ? popup->okButton : popup->cancelButton)->onClick.Invoke();
    EXPECT_EQ(clicks(), before + 1) << ok;
  }
  Engine::AudioSystem::Uninstall();
}
