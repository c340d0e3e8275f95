/*
 * Opens the main screen in a fresh game context and checks what it shows and how it answers:
 * locks, start control, gift, back key and the counters that follow the profile or the race. Input
 * goes through a scripted finger where the touch path matters, and through direct calls where only
 * the answer does. Profile values are set before the screen opens, because views read them as they
 * appear. Timed checks advance the game by frames or seconds and compare the state on both sides
 * of a limit.
 */
#include "FlowFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "frame/Popup_Confirm.h"
#include "frame/ui/UIProgressBar.h"
#include "game/flow/State_Main.h"
#include "game/flow/UiButtonOpen.h"
#include "game/flow/UiPlayModelView.h"
#include "game/meta/presenters/UiPressFeedback.h"
#include "game/race/State_Playing.h"

namespace FlowTest {

using Lumora::GameManager;
using Zel::Profile;
using Zel::State_Main;

class MainScreen : public FlowFixture {
 protected:
  State_Main* Open() {
    State_Main* main = GameManager::OpenState<State_Main>();
    EXPECT_NE(main, nullptr);
    // From the bundle level on, the screen first waits a frame for the content check.
    Frames(3);
    return main;
  }
  // A missing path fails the test with its name and returns null, which callers use without a
  // check, so renaming a scene object breaks the cases that look it up.
  Engine::SceneObject* At(State_Main* main, const std::string& path) {
    Engine::Transform* t = main->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetSceneObject() : nullptr;
  }
  // Returns an empty string both when no popup is open and when the open one is of another kind.
  std::string ConfirmText() {
    auto* confirm = dynamic_cast<Lumora::Popup_Confirm*>(GameManager::CurrentPopup());
    return confirm ? confirm->descLabel->text : "";
  }
};

// Views that wait for the second level, and the land and shop locks on both sides of their level.
TEST_F(MainScreen, LevelLocksShowAndAnswerByTheProfileLevel) {
  struct Case {
    int level;
    bool views, landLocked, shopLocked;
  };
  // The rows stand around the limits: the land views appear from level 2, the shop is locked at 4
  // and open at 14, and the land is locked at 14 and open at 15.
  for (Case c : {Case{1, false, true, true}, Case{2, true, true, true}, Case{4, true, true, true},
                 Case{14, true, true, false}, Case{15, true, false, false}}) {
    SCOPED_TRACE(c.level);
    FlowContext row;
    int landOpened = 0, shopOpened = 0;
    Zel::UiButtonOpen::openLand = [&] { ++landOpened; };
    Zel::UiButtonOpen::openShop = [&] { ++shopOpened; };
    Profile::SetLevel(c.level);
    State_Main* main = Open();
    Engine::SceneObject* land = At(main, "BottomBar/LandButton");
    EXPECT_EQ(land->ActiveInHierarchy(), c.views);
    EXPECT_EQ(At(main, "LandProgress")->ActiveInHierarchy(), c.views);
    EXPECT_EQ(At(main, "BottomBar/LandButton/Lock")->ActiveSelf(), c.landLocked);
    EXPECT_EQ(At(main, "BottomBar/ShopButton/Lock")->ActiveSelf(), c.shopLocked);
    EXPECT_EQ(main->landLockText->text, "Level 15");
    EXPECT_EQ(main->shopLockText->text, "Level 5");

    // Calls the component directly, so the answer is checked at level 1 too, where the hidden
    // button could not be tapped.
    land->GetComponent<Zel::UiButtonOpen>()->Open();
    EXPECT_EQ(landOpened, c.landLocked ? 0 : 1);
    EXPECT_EQ(ConfirmText(), c.landLocked ? "Reach level 15 to\nopen it" : "");
    // Closes the land's message, so that the shop's text is read next and not this one again.
    GameManager::ClosePopup(true);
    At(main, "BottomBar/ShopButton")->GetComponent<Zel::UiButtonOpen>()->Open();
    EXPECT_EQ(shopOpened, c.shopLocked ? 0 : 1);
    EXPECT_EQ(ConfirmText(), c.shopLocked ? "Reach level 5\nto open it" : "");
    // The handlers hold references to counters that die with this pass of the loop, so they are
    // cleared before it ends.
    Zel::UiButtonOpen::openLand = nullptr;
    Zel::UiButtonOpen::openShop = nullptr;
  }
}

// A held button gives under the finger and springs back when it is let go, whatever size its
// transition left it at; the click still lands.
TEST_F(MainScreen, ButtonsShrinkWhileHeldAndSpringBack) {
  // Above the shop's level 5, so the click opens the shop instead of the lock message.
  Profile::SetLevel(16);
  State_Main* main = Open();
  Seconds(2);  // the slide-ins are over
  Engine::SceneObject* shop = At(main, "BottomBar/ShopButton");
  auto* feedback = shop->GetComponent<Zel::UiPressFeedback>();
  ASSERT_NE(feedback, nullptr);
  int opened = 0;
  Zel::UiButtonOpen::openShop = [&] { ++opened; };
  // Taken after the slide-in has ended; a size caught in mid-transition would be the wrong
  // reference for both checks below.
  const glm::vec3 rest = shop->GetTransform().LocalScale();
  Finger().Press(CentreOf(feedback)).Hold(3);
  Frames(3);
  EXPECT_TRUE(feedback->Down());
  EXPECT_NEAR(shop->GetTransform().LocalScale().x, rest.x * feedback->pressedScale, 1e-4f);
  Finger().Release();
  Frames(3);
  EXPECT_FALSE(feedback->Down());
  EXPECT_NEAR(shop->GetTransform().LocalScale().x, rest.x, 1e-4f);
  // The press effect must neither swallow the click nor double it.
  EXPECT_EQ(opened, 1);
  Zel::UiButtonOpen::openShop = nullptr;
}

TEST_F(MainScreen, LandProgressShowsTheKeysTowardsTheNextLand) {
  struct Case {
    int keys;
    bool panel, label;
    const char* text;
    // A share of the bar's initial width: 3 keys of the 10 needed give 0.3.
    float bar;  // of the full width
  };
  // With 1 key the panel shows but its label stays hidden; 2 keys bring the label in. At 30 keys
  // the last land is reached, so there is no next goal and the panel goes.
  for (Case c : {Case{3, true, true, "30%", 0.3f}, Case{1, true, false, "10%", 0.1f},
                 Case{2, true, true, "20%", 0.2f}, Case{30, false, false, "", 0}}) {
    SCOPED_TRACE(c.keys);
    // Keys are added to what the profile holds, so each row needs a new player: 1 key after the
    // first row's 3 would read 40%.
    FlowContext row;
    Zel::Lands::Use(
        {Zel::LandConfig{nullptr, 0}, Zel::LandConfig{nullptr, 10}, Zel::LandConfig{nullptr, 30}});
    // At level 1 the panel would be hidden whatever the keys.
    Profile::SetLevel(2);
    Profile::EarnKeys(c.keys, "test", "test");
    State_Main* main = Open();
    Engine::SceneObject* panel = At(main, "LandProgress");
    auto* text = At(main, "LandProgress/Bar/Percent")->GetComponent<Engine::UI::Text>();
    auto* bar = At(main, "LandProgress/Bar/Fill")->GetComponent<Lumora::UIProgressBar>();
    EXPECT_EQ(panel->ActiveSelf(), c.panel);
    if (!c.panel) continue;
    EXPECT_EQ(text->GetSceneObject()->ActiveSelf(), c.label);
    EXPECT_EQ(text->text, c.text);
    EXPECT_NEAR(Engine::RectTransform::Of(bar->GetSceneObject())->Size().x, bar->initwidth * c.bar,
                0.01f);
    // The next land's full price, not what is left: it stays 10 with 3 keys already earned.
    auto* required = At(main, "LandProgress/Required")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(required->text, "10 wins");
  }
  // Halves go to the even neighbour.
  EXPECT_EQ(Zel::UiPlayModelView::Percent(1, 8), "12%");
  // 37.5 goes up to 38 while 12.5 above goes down to 12. Rounding halves up would give 13 there,
  // and cutting them off 37 here, so it takes both checks to pin the rule.
  EXPECT_EQ(Zel::UiPlayModelView::Percent(3, 8), "38%");
}

TEST_F(MainScreen, StartControlIgnoresPressesForItsFirstSecondAndAHalf) {
  Profile::SetLevel(2);
  // Taken before the screen opens, since opening already runs three frames that count towards the
  // delay.
  const double openedAt = Engine::Time::TimeSinceStart();
  State_Main* main = Open();
  // The race stands ready behind the screen once the loading popup has gone.
  ASSERT_TRUE(Until([] { return !GameManager::CurrentPopup() && Zel::Playground::player; }, 5));
  // Guards the test itself: if getting ready took longer, the first tap could land after the delay
  // and prove nothing. The gap up to 1.5 leaves room for the frames after the tap.
  ASSERT_LT(Engine::Time::TimeSinceStart() - openedAt, 1.4);
  // The track near the runner, low in the start area (its middle lies under the land progress
  // and inventory panels, which keep their taps).
  const auto area =
      Engine::RectTransform::Of(main->startButton->GetSceneObject())->GetWorldCorners();
  // Halfway across, 40 above the y of the first corner.
  const glm::vec2 start{(area[0].x + area[2].x) / 2, area[0].y + 40};
  Finger().Tap(start);
  Frames(3);
  EXPECT_EQ(GameManager::CurrentState.Get(), main);
  EXPECT_FALSE(main->StartLive());

  ASSERT_TRUE(Until([&] { return main->StartLive(); }, 1));
  // The wait above only shows that the control goes live in time; this shows that it does not do
  // so early.
  EXPECT_GE(Engine::Time::TimeSinceStart() - openedAt, State_Main::kStartDelay);
  EXPECT_EQ(Zel::ZelAnalytics::LastScene(), "main");
  Finger().Tap(start);
  Frames(3);
  EXPECT_NE(dynamic_cast<Zel::State_Playing*>(GameManager::CurrentState.Get()), nullptr);
  // The race started by the tap must already have its handlers, or its finish and the pause popup
  // would lead nowhere.
  EXPECT_TRUE(Zel::PlayInfo::onWin);
  EXPECT_TRUE(Zel::PlayInfo::onLeave);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MainScreen, SocialGiftPaysOncePerProfile) {
  // Set before the press; the context catches the opened link in a list, so no browser is needed.
  Zel::Config::Socials().instagram = "https://example.org/zel";
  State_Main* main = Open();
  // Read once the screen is open, so the gift is the only change measured.
  const int gems = Profile::Gems();
  ASSERT_TRUE(main->instaButton->GetSceneObject()->ActiveSelf());
  main->instaButton->onClick.Invoke();
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/zel"});
  EXPECT_EQ(Profile::Gems(), gems + State_Main::kInstaGift);
  EXPECT_TRUE(Profile::Insta());
  EXPECT_FALSE(main->instaButton->GetSceneObject()->ActiveSelf());

  // A second screen has to learn from the profile that the gift was taken, as it shares nothing
  // else with the first.
  State_Main* again = GameManager::OpenState<State_Main>();
  Frames(2);
  EXPECT_FALSE(again->instaButton->GetSceneObject()->ActiveSelf());
  again->instaButton->onClick.Invoke();  // not reachable by a finger; pays nothing all the same
  EXPECT_EQ(Profile::Gems(), gems + State_Main::kInstaGift);
}

TEST_F(MainScreen, BackAsksBeforeQuitting) {
  State_Main* main = Open();
  // While the loading popup is up, it would be the current popup instead of the question.
  ASSERT_TRUE(Until([] { return !GameManager::CurrentPopup(); }, 5));
  Finger().Back();
  Frames(2);
  auto* confirm = dynamic_cast<Lumora::Popup_Confirm*>(GameManager::CurrentPopup());
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->descLabel->text, "Quit the game?");
  EXPECT_TRUE(confirm->okButton->GetSceneObject()->ActiveSelf());
  EXPECT_TRUE(confirm->cancelButton->GetSceneObject()->ActiveSelf());
  confirm->Close(false);
  EXPECT_FALSE(Engine::EngineLoop::Get().QuitRequested());
  EXPECT_EQ(GameManager::CurrentState.Get(), main);
  // Asks again without the key, this time to answer yes.
  main->Back();
  dynamic_cast<Lumora::Popup_Confirm*>(GameManager::CurrentPopup())->Close(true);
  EXPECT_TRUE(Engine::EngineLoop::Get().QuitRequested());
}

// A gem counter with a particle: a rise waits for the particle, then counts for two seconds; a
// fall (a purchase) counts at once.
TEST_F(MainScreen, GemCounterWaitsForItsParticleOnARiseOnly) {
  // Tops up by the difference, so the count starts at exactly 100 whatever a new player is given.
  Profile::EarnGems(100 - Profile::Gems(), "test", "test");
  ASSERT_EQ(Profile::Gems(), 100);
  Engine::SceneObject* o = Engine::SceneObject::Create("Gems");
  o->AddComponent<Engine::RectTransform>();
  auto* label = o->AddComponent<Engine::UI::Text>();
  auto* particle = o->AddComponent<Engine::ParticleSystem>();
  auto* view = o->AddComponent<Zel::UiPlayModelView>();
  view->type = Zel::UiPlayModelView::Type::ProfileGems;
  view->label = label;
  view->particle = particle;
  // The view was already enabled when it was added, before its type and label were set; switching
  // it off and on makes it start again with them.
  view->SetEnabled(false);
  view->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(label->text, "100");

  Profile::EarnGems(300, "test", "test");
  Seconds(1.4);
  EXPECT_EQ(label->text, "100");
  EXPECT_TRUE(particle->IsPlaying());
  // Now 2.5 seconds after the gems were earned. The rise began somewhere after 1.4, so the
  // two-second count is under way but not over.
  Seconds(1.1);
  const int mid = std::stoi(label->text);
  EXPECT_GT(mid, 100);
  EXPECT_LT(mid, 400);
  // At 4.1 seconds the wait and the count are both behind, and the label must show the exact
  // total.
  Seconds(1.6);
  EXPECT_EQ(label->text, "400");
  // The counter wobbles while it counts and must end at its normal size.
  EXPECT_EQ(o->GetTransform().LocalScale(), glm::vec3(1));

  ASSERT_TRUE(Profile::SpendGems(100, "test", "test"));
  // Half of the two-second count: had the fall waited for the particle as the rise did, the label
  // would still read 400.
  Seconds(1);
  const int falling = std::stoi(label->text);
  EXPECT_LT(falling, 400);
  EXPECT_GT(falling, 300);
  Seconds(1.2);
  EXPECT_EQ(label->text, "300");
}

// A counter hidden in the middle of a count (its screen closing) comes back showing the value at
// its normal size, not frozen at the wobble it had when it was cut off.
TEST_F(MainScreen, CounterCutOffMidCountComesBackAtRest) {
  Engine::SceneObject* o = Engine::SceneObject::Create("Keys");
  o->AddComponent<Engine::RectTransform>();
  auto* label = o->AddComponent<Engine::UI::Text>();
  auto* view = o->AddComponent<Zel::UiPlayModelView>();
  view->type = Zel::UiPlayModelView::Type::ProfileKeys;
  view->label = label;
  view->SetEnabled(false);
  view->SetEnabled(true);
  Frames(1);
  Profile::EarnKeys(10, "test", "test");
  Seconds(0.3);
  // Makes sure the wobble is really under way; otherwise the cut below would interrupt nothing and
  // the test would pass for free.
  ASSERT_NE(o->GetTransform().LocalScale(), glm::vec3(1));
  view->SetEnabled(false);
  view->SetEnabled(true);
  // Far too short for a full count, so the right value can only come from showing it at once.
  Frames(2);
  EXPECT_EQ(label->text, std::to_string(Profile::Keys()));
  EXPECT_EQ(o->GetTransform().LocalScale(), glm::vec3(1));
}

// Views of the race being played: the level once, the gems and the progress every 0.1 s.
TEST_F(MainScreen, RaceViewsFollowThePlayInformation) {
  using Type = Zel::UiPlayModelView::Type;
  Zel::PlayInfo::level.index = 7;
  Zel::PlayInfo::level.name = "level 7";
  auto make = [](Type type) {
    Engine::SceneObject* o = Engine::SceneObject::Create("View");
    // The width of 200 is what a full progress bar is measured against below.
    o->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 20});
    auto* view = o->AddComponent<Zel::UiPlayModelView>();
    view->type = type;
    view->label = o->AddComponent<Engine::UI::Text>();
    view->progressBar = o->AddComponent<Lumora::UIProgressBar>();
    // Restarts the view now that its type, label and bar are in place.
    view->SetEnabled(false);
    view->SetEnabled(true);
    return view;
  };
  auto* name = make(Type::LevelName);
  auto* current = make(Type::CurrentLevel);
  auto* next = make(Type::NextLevel);
  auto* gems = make(Type::CollectedGems);
  auto* progress = make(Type::LevelProgress);
  // No frame has run since the views were made, so these texts were set as the views were enabled.
  EXPECT_EQ(name->label->text, "level 7");
  EXPECT_EQ(current->label->text, "7");
  EXPECT_EQ(next->label->text, "8");
  EXPECT_EQ(gems->label->text, "0/0");

  Zel::PlayInfo::stats.grabbedGems = 3;
  Zel::PlayInfo::stats.totalGems = 12;
  // Held at the full width: unclamped, 1.3 of 200 would be 260.
  Zel::PlayInfo::stats.levelProgress = 1.3f;  // past the finish line
  // Changed after the level views have read it, to show that they do not follow.
  Zel::PlayInfo::level.index = 9;
  // Longer than one 0.1 s refresh, so the gems and progress have been read again.
  Seconds(0.15);
  EXPECT_EQ(gems->label->text, "3/12");
  EXPECT_NEAR(Engine::RectTransform::Of(progress->GetSceneObject())->Size().x, 200, 0.01f);
  EXPECT_EQ(current->label->text, "7");  // set once
}

}  // namespace FlowTest
