#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

std::vector<std::string>& Ran() {
  static std::vector<std::string> ran;
  return ran;
}
// State a higher layer keeps and an object of the scene still reads when it goes.
int gameState = 0;

struct Reader : Component {
  int* seen = nullptr;
  void OnDestroy() override { *seen = gameState; }
};

using L = ProcessReset::Layer;
using D = ProcessReset::Depth;
// Registered out of order on purpose: the order of the files must not matter.
const ResetHook a(L::Engine, D::Process, "test-b", [] { Ran().push_back("engine/b"); });
const ResetHook b(L::Game, D::Scene, "test-z", [] {
  Ran().push_back("game/z");
  gameState = 0;
});
const ResetHook c(L::Engine, D::Scene, "test-a", [] { Ran().push_back("engine/a"); });
const ResetHook d(L::Frame, D::Process, "test-m", [] { Ran().push_back("frame/m"); });
const ResetHook e(L::Game, D::Process, "test-c", [] { Ran().push_back("game/c"); });

// Higher layers let go first, by name inside a layer; a scene reset leaves the process state.
TEST(ProcessReset, RunsTopLayerFirstAndOnlyItsDepth) {
  Ran().clear();
  ProcessReset::Process();
  EXPECT_EQ(Ran(),
            (std::vector<std::string>{"game/c", "game/z", "frame/m", "engine/a", "engine/b"}));
  Ran().clear();
  ProcessReset::Scene();
  EXPECT_EQ(Ran(), (std::vector<std::string>{"game/z", "engine/a"}));
  const auto names = ProcessReset::Names(D::Scene);
  EXPECT_EQ(names, (std::vector<std::string>{"game/test-z", "engine/test-a"}));
}

// The scene's objects go before any state they may read is reset.
TEST(ProcessReset, ClearsTheWorldBeforeTheHooks) {
  int seen = -1;
  gameState = 7;
  SceneObject::Create("Reader")->AddComponent<Reader>()->seen = &seen;
  ProcessReset::Scene();
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(gameState, 0);
  EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

}  // namespace
