#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/scenes/AssetPackDelivery.h"

namespace Zel {

// Fetches the scene pack "scenebundle" from the store's asset-pack delivery, with a time-out of
// 10 real seconds per request and one automatic retry.
class SceneDelivery {
 public:
  using Status = AssetPackDelivery::Status;
  using Error = AssetPackDelivery::Error;
  static constexpr const char* kPackName = "scenebundle";
  static constexpr double kTimeoutSeconds = 10;

  static inline std::function<void(float, Status)> downloadStatus;
  static inline std::shared_ptr<AssetPackDelivery::Request> sceneBundle;
  static inline bool assetDownloadRoutineRunning = false;
  static inline std::function<void(const std::string&)> onAssetLoadSuccess;
  static inline std::function<void(Error)> onAssetLoadFail;

  // Starts a fetch on host's routines unless one runs or a pack is held.
  static void AssetDownloader(Engine::Component* host);
  // With a pack held: onSuccess at once; otherwise remembers the callbacks and fetches.
  static void CheckAssets(Engine::Component* host,
                          std::function<void(const std::string&)> onSuccess,
                          std::function<void(Error)> onFail);
  // The error text shown to the player.
  static std::string ErrorText(Error error);
  // Forgets the pack and the callbacks (tests).
  static void Reset();

 private:
  static Engine::Routine Fetch();
};

}  // namespace Zel
