#include "FlowFixture.h"
#include "game/flow/Game.h"
#include "game/flow/State_Main.h"
#include "platform/scenes/AssetPackDelivery.h"
#include "services/loader/Loader.h"

namespace FlowTest {

using Zel::AssetPackDelivery;

namespace {
// A store whose pack requests never finish; it only counts them.
class CountingStore : public AssetPackDelivery {
 public:
  struct Never : Request {
    bool IsDone() const override { return false; }
    Status GetStatus() const override { return Status::Pending; }
    float Progress() const override { return 0; }
    Error GetError() const override { return Error::None; }
    std::string FirstScenePath() const override { return ""; }
    void Cancel() override {}
  };
  int requests = 0;
  std::shared_ptr<Request> RetrieveAssetPack(const std::string&) override {
    ++requests;
    return std::make_shared<Never>();
  }
};
}  // namespace

using GameBoot = FlowFixture;

// Once the boot loader is done the game keeps its object, opens the main screen, and fetches the
// scene pack only for a player who has reached the bundle level.
TEST_F(GameBoot, LoadCompletionOpensTheMainScreenAndFetchesThePackFromTheBundleLevel) {
  for (int level : {3, 4}) {
    SCOPED_TRACE(level);
    FlowContext row;
    auto store = std::make_shared<CountingStore>();
    AssetPackDelivery::Install(store);
    Infrastructure::Loader::Reset();
    Zel::Profile::SetLevel(level);
    Engine::SceneObject* o = Engine::SceneObject::Create("GameManager");
    auto* game = o->AddComponent<Zel::Game>();
    EXPECT_EQ(Zel::Game::Instance.Get(), game);
    EXPECT_FALSE(o->KeepAcrossLoads());
    Engine::SceneObject::Create("Loader")->AddComponent<Infrastructure::Loader>();
    ASSERT_TRUE(Until([] { return Lumora::GameManager::CurrentState; }, 2));
    EXPECT_NE(dynamic_cast<Zel::State_Main*>(Lumora::GameManager::CurrentState.Get()), nullptr);
    EXPECT_TRUE(o->KeepAcrossLoads());
    Seconds(1);
    EXPECT_EQ(store->requests, level >= 4 ? 1 : 0);
    AssetPackDelivery::Install(nullptr);
    Infrastructure::Loader::Reset();
  }
}

}  // namespace FlowTest
