/*
 * Checks how SceneDelivery gets a pack through the installed AssetPackDelivery, with a scripted
 * store answering and the virtual clock covering the waits. A test picks the store's behaviour,
 * calls CheckAssets, steps time, then reads what the callbacks received and how many requests were
 * made. Delivery state is static, so the fixture resets it before and after.
 */
#include "RaceFixture.h"
#include "platform/scenes/SceneDelivery.h"

namespace RaceTest {

using Zel::AssetPackDelivery;
using Zel::SceneDelivery;

// A store whose requests stay pending until cancelled, or succeed at once.
class ScriptedStore : public AssetPackDelivery {
 public:
  struct Pending : Request {
    bool succeed = false;
    bool canceled = false;
    bool IsDone() const override { return succeed || canceled; }
    Status GetStatus() const override {
      return succeed ? Status::Succeeded : canceled ? Status::Canceled : Status::Pending;
    }
    float Progress() const override { return 0; }
    Error GetError() const override { return canceled ? Error::Canceled : Error::None; }
    std::string FirstScenePath() const override { return "Scenes/Packed"; }
    void Cancel() override { canceled = true; }
  };
  bool succeed = false;
  int requests = 0;
  std::shared_ptr<Request> RetrieveAssetPack(const std::string& name) override {
    ++requests;
    auto r = std::make_shared<Pending>();
    // Copied when the request is made, so flipping the store's flag later leaves requests already
    // handed out unchanged.
    r->succeed = succeed;
    return r;
  }
};

class Delivery : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    SceneDelivery::Reset();
    store = std::make_shared<ScriptedStore>();
    AssetPackDelivery::Install(store);
    host = SceneObject::Create("Host")->AddComponent<Lumora::Base>();
  }
  void TearDown() override {
    AssetPackDelivery::Install(nullptr);
    SceneDelivery::Reset();
    RaceFixture::TearDown();
  }
  std::shared_ptr<ScriptedStore> store;
  Component* host = nullptr;
};

TEST_F(Delivery, PendingRequestIsRetriedOnceThenFailsWithTheCancel) {
  std::optional<AssetPackDelivery::Error> failed;
  SceneDelivery::CheckAssets(host, nullptr, [&](AssetPackDelivery::Error e) { failed = e; });
  // 9.5 s and then 10.5 s bracket the first request's wait: still one request before, a second one
  // after.
  Seconds(9.5);
  EXPECT_EQ(store->requests, 1);
  Seconds(1);
  EXPECT_EQ(store->requests, 2);
  EXPECT_FALSE(failed);
  // At 21 s in total the second wait has run out too; Canceled is what Pending reports once
  // Cancel() was called on it.
  Seconds(10.5);
  ASSERT_TRUE(failed);
  EXPECT_EQ(*failed, AssetPackDelivery::Error::Canceled);
  EXPECT_FALSE(SceneDelivery::assetDownloadRoutineRunning);
  EXPECT_EQ(SceneDelivery::ErrorText(*failed), "Something went wrong");
}

TEST_F(Delivery, DeliveredPackIsKeptAndAnsweredAtOnce) {
  store->succeed = true;
  std::string path;
  SceneDelivery::CheckAssets(
      host, [&](const std::string& p) { path = p; }, nullptr);
  Frames(2);
  EXPECT_EQ(path, "Scenes/Packed");
  // Emptied so that only the second call can fill it; no frame runs before the check, so the
  // callback must fire inside CheckAssets.
  path.clear();
  SceneDelivery::CheckAssets(
      host, [&](const std::string& p) { path = p; }, nullptr);
  EXPECT_EQ(path, "Scenes/Packed");
  EXPECT_EQ(store->requests, 1);
  EXPECT_EQ(SceneDelivery::ErrorText(AssetPackDelivery::Error::StoreUnavailable),
            "Play store is not available");
}

}  // namespace RaceTest
