/*
 * Checks scene loading in its three forms: at once, at the end of the frame, and awaited from a
 * routine. The fixture writes two small scenes whose Marker components append their creation and
 * destruction to one shared list, so a test can compare the exact order of events. Loader awaits a
 * load from inside a routine and records how it ended. Deferred and awaited loads only make
 * progress while EngineLoop runs frames, so those tests drive the loop themselves.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/assets/SceneManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/RefField.h"
#include "engine/core/World.h"
#include "TempAssets.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {

// Lives at file scope and so outlasts a single test, which is why SetUp clears it.
std::vector<std::string> calls;

struct Marker : Component {
  std::string id;
  Ref<SceneObject> other;
  ZEL_FIELDS(Component, id, other)
  void OnCreate() override {
    // The arrow part appears only if the reference already resolved when OnCreate ran.
    calls.push_back("create " + id + (other ? " ->" + other->Name() : ""));
  }
  void OnDestroy() override { calls.push_back("destroy " + id); }
};

// Two flags are needed because a failed load also finishes: done with a false result differs from
// a load still under way.
struct Loader : Component {
  bool done = false;
  bool result = false;
  // The name is taken by value so that the coroutine keeps its own copy while it is suspended; a
  // reference to the caller's temporary string would dangle.
  Routine Load(std::string name) {
    Task<bool> t = SceneManager::LoadSceneAsync(name);
    result = co_await t;
    done = true;
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    calls.clear();
    ComponentRegistry::Register<Marker>("Marker");
    // First is an object with "roots" and Second a bare array, so both layouts are covered. Camera
    // comes before Track yet points into it, so its reference can only resolve once the later root
    // exists.
    assets.Write("Scenes/First.json", R"({"roots": [
      {"name": "Camera", "components": [{"type": "Marker", "fields": {"id": "camera",
                                                                      "other": "Track/Start"}}]},
      {"name": "Track", "children": [{"name": "Start"}]}
    ]})");
    assets.Write("Scenes/Second.json", R"([
      {"name": "Shop", "components": [{"type": "Marker", "fields": {"id": "shop"}}]}
    ])");
  }
  void TearDown() override { context_.reset(); }
  TempAssets assets;

 private:
  std::optional<TestSupport::TestContext> context_;
};

}  // namespace

TEST_F(SceneTest, LoadingReplacesAllButKeptObjectsAtTheEndOfTheFrame) {
  std::vector<std::string> loaded;
  World::Get().onSceneLoaded.Add([&](const std::string& n) { loaded.push_back(n); });
  SceneObject* service = SceneObject::Create("Service");
  service->SetKeepAcrossLoads(true);
  SceneObject* child = SceneObject::Create("Child", service);
  // Ref turns false when its object is destroyed, so survival can be tested without touching a
  // dead pointer.
  Ref<SceneObject> serviceRef(service), childRef(child);

  ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
  EXPECT_EQ(calls, (std::vector<std::string>{"create camera ->Start"}));  // across roots
  Ref<SceneObject> camera(SceneObject::Find("Camera"));
  ASSERT_TRUE(camera);

  calls.clear();
  SceneManager::LoadScene("Second");
  EXPECT_TRUE(camera);  // nothing happens before the end of the frame
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
  EngineLoop::Get().RunFrame();
  EXPECT_FALSE(camera);
  // The old scene is torn down before the new one is created.
  EXPECT_EQ(calls, (std::vector<std::string>{"destroy camera", "create shop"}));
  EXPECT_TRUE(serviceRef);
  // Only Service was marked to be kept; Child survives because it sits below it.
  EXPECT_TRUE(childRef);
  EXPECT_EQ(World::Get().Roots().size(), 2u);  // Service and Shop
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
  EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
}

// A load that fails must leave the current scene alone: same object count, same active name, and
// an error that names the scene.
TEST_F(SceneTest, AMissingSceneDestroysNothing) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
  size_t objects = World::Get().ObjectCount();
  SceneManager::LoadScene("Nowhere");
  EngineLoop::Get().RunFrame();
  EXPECT_EQ(World::Get().ObjectCount(), objects);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
  EXPECT_TRUE(assets.Logged("Nowhere"));
  EXPECT_FALSE(SceneManager::Exists("Nowhere"));
  EXPECT_TRUE(SceneManager::Exists("Second"));
}

TEST_F(SceneTest, AsyncLoadCompletesTheAwaitingRoutine) {
  SceneObject* keeper = SceneObject::Create("Keeper");
  // The routine runs on this object, so the object has to survive the very load it waits for.
  keeper->SetKeepAcrossLoads(true);
  auto* loader = keeper->AddComponent<Loader>();
  loader->StartRoutine(loader->Load("Second"));
  EXPECT_FALSE(loader->done);
  EngineLoop::Get().RunUntil([&] { return loader->done; }, 5);
  EXPECT_TRUE(loader->done);
  EXPECT_TRUE(loader->result);
  EXPECT_TRUE(SceneObject::Find("Shop"));

  // Without this reset the next RunUntil condition would already be true. The result is still true
  // from the first load, so finding false below proves that the second load set it.
  loader->done = false;
  loader->StartRoutine(loader->Load("Nowhere"));
  EngineLoop::Get().RunUntil([&] { return loader->done; }, 5);
  EXPECT_TRUE(loader->done);
  EXPECT_FALSE(loader->result);
}
