/*
 * Keeps the one asset pack delivery in use for the process and supplies a fallback whose requests
 * have already failed when they are returned.
 */
#include "platform/scenes/AssetPackDelivery.h"

namespace Zel {

namespace {
// No store on this platform: every request ends at once as unavailable.
class NoStoreDelivery : public AssetPackDelivery {
  // Done from the start, so a caller that polls IsDone ends at its first check and Cancel has
  // nothing to stop.
  struct Failed : Request {
    bool IsDone() const override { return true; }
    Status GetStatus() const override { return Status::Failed; }
    float Progress() const override { return 0; }
    Error GetError() const override { return Error::StoreUnavailable; }
    std::string FirstScenePath() const override { return {}; }
    void Cancel() override {}
  };

 public:
  std::shared_ptr<Request> RetrieveAssetPack(const std::string&) override {
    return std::make_shared<Failed>();
  }
};

std::shared_ptr<AssetPackDelivery>& Installed() {
  static std::shared_ptr<AssetPackDelivery> d = std::make_shared<NoStoreDelivery>();
  return d;
}
}  // namespace

AssetPackDelivery& AssetPackDelivery::Current() {
  return *Installed();
}

void AssetPackDelivery::Install(std::shared_ptr<AssetPackDelivery> delivery) {
  // Null brings the fallback back, so Current() can always dereference.
  Installed() = delivery ? std::move(delivery) : std::make_shared<NoStoreDelivery>();
}

}  // namespace Zel
