#pragma once
#include <memory>
#include <string>

namespace Zel {

// The store's asset-pack delivery service as scene loading sees it: one request per pack name,
// polled every frame.
class AssetPackDelivery {
 public:
  enum class Status { Pending = 0, Downloading = 1, Succeeded = 2, Failed = 3, Canceled = 4 };
  enum class Error {
    None = 0,
    StoreUnavailable = 1,  // the store app is missing or the app is not owned
    NetworkError = 2,
    InsufficientStorage = 3,
    Canceled = 4,
    Other = 5
  };
  struct Request {
    virtual ~Request() = default;
    virtual bool IsDone() const = 0;
    virtual Status GetStatus() const = 0;
    virtual float Progress() const = 0;
    virtual Error GetError() const = 0;
    // The first scene path of the delivered pack (after success).
    virtual std::string FirstScenePath() const = 0;
    virtual void Cancel() = 0;
  };

  virtual ~AssetPackDelivery() = default;
  virtual std::shared_ptr<Request> RetrieveAssetPack(const std::string& packName) = 0;

  // The installed service. Without one, requests fail at once with StoreUnavailable: a desktop
  // build has no store to deliver packs.
  static AssetPackDelivery& Current();
  static void Install(std::shared_ptr<AssetPackDelivery> delivery);
};

}  // namespace Zel
