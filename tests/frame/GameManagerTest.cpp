/*
 * Tests how screens open, close and go back: one current state with a history of types, a stack of
 * popups above it, and a queue of commands that waits for the popups to close. The fixture writes
 * small template files into the test's data folder, registers a component under the name of each
 * screen class, and builds a manager and a canvas. Tests then open screens by type, step frames
 * and compare the manager's static members with the scene. These members outlive a test, so they
 * are reset before and after each one.
 */
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "frame/FrameComponents.h"
#include "frame/GameManager.h"
#include "frame/IHideTransition.h"
#include "frame/PopupQueue.h"
#include "tests/frame/FrameTestSupport.h"

using namespace Lumora;
using Engine::SceneObject;

namespace {
// The screens need no code of their own; the class name matters, because it is also the registered
// component name and the name of the template file.
struct State_A : GameState {};
struct State_B : GameState {};
// Counts Back over all Popup_X objects. It is never reset by the fixture, so a test sets it to 0
// before reading it.
int popupBacks = 0;
struct Popup_X : GameState {
  void Back() override {
    ++popupBacks;
    // The base call does the closing; without it the popup would count the key and stay open.
    GameState::Back();
  }
};
// Registered like the others but given no template file, so opening it fails on the missing
// template and not on an unknown component.
struct Popup_Missing : GameState {};
// A show/hide element that takes half a second to hide.
struct SlowHide : Engine::Component, IHideTransition {
  // At 60 frames a second this is 30 frames.
  float HideTransition() override { return 0.5f; }
};

class GameManagerTest : public FrameTest::Fixture {
 protected:
  void SetUp() override {
    FrameTest::Fixture::SetUp();
    GameManager::ResetAll();
    PopupQueue::Clear();
    Engine::RegisterUiComponents();
    RegisterFrameComponents();
    Engine::ComponentRegistry::Register<State_A>("State_A");
    Engine::ComponentRegistry::Register<State_B>("State_B");
    Engine::ComponentRegistry::Register<Popup_X>("Popup_X");
    Engine::ComponentRegistry::Register<Popup_Missing>("Popup_Missing");
    Engine::ComponentRegistry::Register<SlowHide>("SlowHide");
    root = dataDir / "assets";
    std::filesystem::create_directories(root / "States");
    // The templates must exist before the first screen opens. Popup_Missing is left out on
    // purpose.
    for (const char* name : {"State_A", "State_B", "Popup_X"}) Screen(name, "");
    Engine::AssetStore::SetRoot(root);
    script = std::make_shared<Engine::ScriptedInput>();
    Engine::Input::SetSource(script);
    // The loop is given the address of a fixture member, so TearDown has to remove it before the
    // fixture is destroyed.
    Engine::EngineLoop::Get().AddSubsystem(&input);

    SceneObject* manager = SceneObject::Create("GameManager");
    manager->AddComponent<GameManager>();
    canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<GameCanvas>();
    Run(1);
  }
  void TearDown() override {
    Engine::EngineLoop::Get().RemoveSubsystem(&input);
    Engine::Input::Reset();
    GameManager::ResetAll();
    PopupQueue::Clear();
    Engine::AssetStore::SetRoot({});
    FrameTest::Fixture::TearDown();
  }
  // Writes the template for one screen, replacing an earlier file of that name. Screen("Popup_X",
  // "SlowHide") gives an object with a RectTransform, a Popup_X and a SlowHide. The object is
  // called "Template" in the file, so a test that finds "State_A" in the scene knows that the
  // manager renamed it. The position (5, 7) likewise shows whether placing it under the canvas
  // keeps its layout.
  void Screen(const std::string& name, const std::string& extraComponent) {
    std::string components = R"({"type": "RectTransform", "fields": {"anchoredPosition": [5, 7]}},
                                 {"type": ")" +
                             name + "\"}";
    if (!extraComponent.empty()) components += ",{\"type\": \"" + extraComponent + "\"}";
    std::ofstream(root / "States" / (name + ".prefab.json"))
        << R"({"name": "Template", "components": [)" << components << "]}";
    // Forgets templates already read, or a rewritten file would go unnoticed.
    Engine::AssetStore::Clear();
  }
  static void Run(int frames) { Engine::EngineLoop::Get().RunFrames(frames); }

  std::filesystem::path root;
  std::shared_ptr<Engine::ScriptedInput> script;
  Engine::InputSubsystem input;
  SceneObject* canvas = nullptr;
};
}  // namespace

TEST_F(GameManagerTest, StatesAreNamedAfterTheirClassAndPutUnderTheCanvas) {
  EXPECT_TRUE(GameManager::IsEmpty());
  State_A* a = GameManager::OpenState<State_A>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetSceneObject()->Name(), "State_A");
  EXPECT_EQ(a->GetSceneObject()->Parent(), canvas);
  EXPECT_EQ(Engine::RectTransform::Of(a->GetSceneObject())->AnchoredPosition(), glm::vec2(5, 7));
  EXPECT_EQ(GameManager::CurrentState.Get(), a);
  EXPECT_FALSE(GameManager::IsEmpty());
  // The history alone keeps the manager from being empty.
  Engine::World::Get().DestroyNow(a->GetSceneObject());
  // The reference reads as null once its object is destroyed, while the entry in the history
  // stays.
  EXPECT_FALSE(GameManager::CurrentState);
  EXPECT_FALSE(GameManager::IsEmpty());
}

TEST_F(GameManagerTest, BackRecreatesThePreviousStateAndRaisesBothEvents) {
  std::vector<std::string> events;
  GameManager::OnOpenState.Add([&](GameState* s) { events.push_back("open " + s->Name()); });
  GameManager::OnBackButton.Add([&](GameState* s) { events.push_back("back " + s->Name()); });
  // Held as a Ref because the object is destroyed during the test; a plain pointer could not be
  // asked whether it still exists.
  Engine::Ref<State_A> first = GameManager::OpenState<State_A>();
  State_B* b = GameManager::OpenState<State_B>();
  Run(1);
  EXPECT_FALSE(first);  // closed with no hide transition: gone at the end of the frame
  // Drops the two "open" events from the setup, leaving those raised by Back.
  events.clear();
  b->Back();
  GameState* again = GameManager::CurrentState.Get();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(dynamic_cast<State_A*>(again), nullptr);
  // The state opens first and the back event follows, carrying the state returned to, not the one
  // that was left.
  EXPECT_EQ(events, (std::vector<std::string>{"open State_A", "back State_A"}));
  // The history went from A, B to A: going back removes B's entry and adds no second one for A.
  EXPECT_EQ(GameManager::typeStack.size(), 1u);

  // Back on the root state closes nothing and still raises the event.
  events.clear();
  again->Back();
  EXPECT_EQ(GameManager::CurrentState.Get(), again);
  EXPECT_EQ(events, (std::vector<std::string>{"back State_A"}));
}

TEST_F(GameManagerTest, OpeningTheSameTypeTwiceKeepsOneHistoryEntry) {
  GameManager::OpenState<State_A>();
  State_A* second = GameManager::OpenState<State_A>();
  EXPECT_EQ(GameManager::typeStack.size(), 1u);
  // With a single entry there is nothing to go back to, so the second A stays current.
  second->Back();
  EXPECT_EQ(GameManager::CurrentState.Get(), second);
  GameManager::OpenState<State_B>();
  // The argument drops the history: A, B becomes a single entry.
  GameManager::OpenState<State_A>(true);
  EXPECT_EQ(GameManager::typeStack.size(), 1u);
}

TEST_F(GameManagerTest, PopupsStackAndTakeTheBackKey) {
  State_A* a = GameManager::OpenState<State_A>();
  Popup_X* p1 = GameManager::OpenPopup<Popup_X>();
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->GetSceneObject()->Name(), "Popup_X");
  GameManager::OpenState<State_B>();  // a state opened under the open popup
  EXPECT_EQ(GameManager::CurrentPopup(), p1);
  popupBacks = 0;
  // The popup takes the key although State_B opened later, and State_B stays current.
  script->Back();
  Run(2);
  EXPECT_EQ(popupBacks, 1);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  EXPECT_NE(dynamic_cast<State_B*>(GameManager::CurrentState.Get()), nullptr);
  // With no popup the key goes to the state: back to a fresh A.
  script->Back();
  Run(2);
  EXPECT_NE(dynamic_cast<State_A*>(GameManager::CurrentState.Get()), nullptr);
  EXPECT_NE(GameManager::CurrentState.Get(), a);
}

TEST_F(GameManagerTest, ClosingPopupsOneOrAll) {
  // With a flag, ClosePopup returns how many popups remain, which is 0 when none was open.
  EXPECT_EQ(GameManager::ClosePopup(false), 0);
  EXPECT_EQ(GameManager::ClosePopup(true), 0);
  GameManager::OpenState<State_A>();
  Popup_X* oldest = GameManager::OpenPopup<Popup_X>();
  Popup_X* middle = GameManager::OpenPopup<Popup_X>();
  GameManager::OpenPopup<Popup_X>();
  // The newest of three closes and two remain, so the middle one becomes current.
  EXPECT_EQ(GameManager::ClosePopup(false), 2);
  EXPECT_EQ(GameManager::CurrentPopup(), middle);
  // Given a screen, ClosePopup returns whether it closed it. A state is not in the popup stack, so
  // the answer is false.
  EXPECT_FALSE(GameManager::ClosePopup(static_cast<GameState*>(GameManager::CurrentState.Get())));
  EXPECT_EQ(GameManager::ClosePopup(true), 0);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  // Already closed, so refused. No frame has run since, which is why the pointer can still be used
  // here and for Back below.
  EXPECT_FALSE(GameManager::ClosePopup(oldest));
  // A screen that is neither a popup nor the current state: Back does nothing at all.
  int backs = 0;
  GameManager::OnBackButton.Add([&](GameState*) { ++backs; });
  GameManager::Back(oldest);
  EXPECT_EQ(backs, 0);
}

TEST_F(GameManagerTest, MissingTemplatesAreLoggedAndChangeNothing) {
  State_A* a = GameManager::OpenState<State_A>();
  EXPECT_EQ(GameManager::OpenPopup<Popup_Missing>(), nullptr);
  EXPECT_TRUE(LoggedError("game could not find Popup_Missing"));
  // Removing the file is not enough: the store must also forget what it has read, or State_B could
  // still open from memory.
  std::filesystem::remove(root / "States" / "State_B.prefab.json");
  Engine::AssetStore::Clear();
  EXPECT_EQ(GameManager::OpenState<State_B>(), nullptr);
  EXPECT_TRUE(LoggedError("GameManager could not find State_B"));
  // The failed open leaves both the current state and the history as they were.
  EXPECT_EQ(GameManager::CurrentState.Get(), a);
  EXPECT_EQ(GameManager::typeStack.size(), 1u);
  // The cast selects the overload that takes a template; a null one opens nothing.
  EXPECT_EQ(GameManager::OpenPopup<Popup_X>(static_cast<const Engine::Prefab*>(nullptr)), nullptr);
}

TEST_F(GameManagerTest, ATemplateWithoutItsScreenIsLoggedAndTheOldStateStays) {
  State_A* a = GameManager::OpenState<State_A>();
  ASSERT_NE(a, nullptr);
  // State_B's template carries a popup's component instead of its own.
  std::ofstream(root / "States" / "State_B.prefab.json")
      << R"({"name": "State_B", "components": [{"type": "RectTransform"}, {"type": "Popup_X"}]})";
  Engine::AssetStore::Clear();
  EXPECT_EQ(GameManager::OpenState<State_B>(), nullptr);
  EXPECT_TRUE(LoggedError("The template States/State_B carries no screen State_B"));
  // Gives a pending removal time to finish, so the search for State_B below shows whether the
  // rejected object is really gone.
  Run(2);
  EXPECT_EQ(GameManager::CurrentState.Get(), a);
  ASSERT_EQ(GameManager::typeStack.size(), 1u);
  EXPECT_EQ(GameManager::typeStack.front().name, "State_A");
  EXPECT_EQ(SceneObject::Find("State_B"), nullptr);
  // The old state must also still be shown, not hidden in advance for the one that failed.
  EXPECT_TRUE(a->GetSceneObject()->ActiveInHierarchy());
}

TEST_F(GameManagerTest, ClosedScreensLiveThroughTheirHideTransition) {
  Screen("Popup_X", "SlowHide");
  GameManager::OpenState<State_A>();
  Engine::Ref<Popup_X> p = GameManager::OpenPopup<Popup_X>();
  EXPECT_TRUE(GameManager::ClosePopup(p.Get()));
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);  // out of the stack at once
  // The transition takes 30 frames: after 20 the popup still exists, after 40 it is gone.
  Run(20);
  EXPECT_TRUE(p);
  Run(20);
  EXPECT_FALSE(p);
}

TEST_F(GameManagerTest, PopupQueueRunsOneCommandAtATimeWhenNoPopupShows) {
  GameManager::OpenState<State_A>();
  Popup_X* blocking = GameManager::OpenPopup<Popup_X>();
  std::vector<std::string> ran;
  // This command opens a popup itself, which keeps the second command waiting.
  PopupQueue::Add(0, [&] {
    ran.push_back("first");
    GameManager::OpenPopup<Popup_X>();
  });
  PopupQueue::Add(0.5f, [&] { ran.push_back("second"); });
  ASSERT_NE(SceneObject::Find("PopupQueue"), nullptr);
  // A full second, longer than either delay, so only the open popup can be holding the commands
  // back.
  Run(60);
  EXPECT_TRUE(ran.empty());
  GameManager::ClosePopup(blocking);
  Run(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  Run(60);  // the first command's popup is still open
  EXPECT_EQ(ran.size(), 1u);
  GameManager::ClosePopup(false);
  // 25 frames are about 0.42 seconds, short of the delay of 0.5; the next 10 bring it to about
  // 0.58.
  Run(25);
  EXPECT_EQ(ran.size(), 1u);  // its delay counts from the moment the queue became free
  Run(10);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}
