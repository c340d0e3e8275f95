/*
 * Fetches the scene pack through state shared by the whole process. CheckAssets answers at once
 * from a held pack, or stores the callbacks and calls AssetDownloader, which lets one Fetch
 * routine run at a time. Fetch polls its request frame by frame, cancels and retries a stalled
 * one, and reports through the stored callbacks. A successful request is kept in sceneBundle, so
 * later checks need no fetch.
 */
#include "platform/scenes/SceneDelivery.h"

#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"

namespace Zel {

void SceneDelivery::AssetDownloader(Engine::Component* host) {
  if (!host || assetDownloadRoutineRunning || sceneBundle) return;
  // Set before the routine starts, so a second call right after this one cannot start another
  // Fetch.
  assetDownloadRoutineRunning = true;
  host->StartRoutine(Fetch());
}

void SceneDelivery::CheckAssets(Engine::Component* host,
                                std::function<void(const std::string&)> onSuccess,
                                std::function<void(Error)> onFail) {
  if (sceneBundle) {
    if (onSuccess) onSuccess(sceneBundle->FirstScenePath());
    return;
  }
  // If a fetch is already running, these replace the earlier callbacks and receive its result.
  onAssetLoadSuccess = std::move(onSuccess);
  onAssetLoadFail = std::move(onFail);
  AssetDownloader(host);
}

std::string SceneDelivery::ErrorText(Error error) {
  switch (error) {
    case Error::StoreUnavailable:
      return "Play store is not available";
    case Error::NetworkError:
      return "Network is unavailable";
    case Error::InsufficientStorage:
      return "Storage is too low";
    // None, Canceled and Other share this text.
    default:
      return "Something went wrong";
  }
}

void SceneDelivery::Reset() {
  downloadStatus = nullptr;
  sceneBundle = nullptr;
  assetDownloadRoutineRunning = false;
  onAssetLoadSuccess = nullptr;
  onAssetLoadFail = nullptr;
}

Engine::Routine SceneDelivery::Fetch() {
  assetDownloadRoutineRunning = true;
  auto request = AssetPackDelivery::Current().RetrieveAssetPack(kPackName);
  double startedAt = Engine::Time::RealtimeSinceStartup();
  bool retried = false;
  while (true) {
    if (request->IsDone()) {
      // Cleared before the callbacks run, so a failure callback can start a new fetch from inside.
      assetDownloadRoutineRunning = false;
      if (request->GetStatus() != Status::Succeeded) {
        if (onAssetLoadFail) onAssetLoadFail(request->GetError());
      } else {
        sceneBundle = request;
        if (onAssetLoadSuccess) onAssetLoadSuccess(request->FirstScenePath());
      }
      co_return;
    }
    // Only a request still Pending times out; one that has begun downloading may take longer than
    // 10 seconds.
    if (Engine::Time::RealtimeSinceStartup() - startedAt > kTimeoutSeconds &&
        request->GetStatus() == Status::Pending) {
      request->Cancel();
      // The predicate holds a plain pointer: the request stays alive in this frame, and a
      // shared pointer captured in a co_await temporary is released twice by GCC 12.
      AssetPackDelivery::Request* pending = request.get();
      co_await Engine::WaitUntil([pending] { return pending->IsDone(); });
      if (!retried) {
        retried = true;
        request = AssetPackDelivery::Current().RetrieveAssetPack(kPackName);
        // The second request gets its own full time-out.
        startedAt = Engine::Time::RealtimeSinceStartup();
        continue;
      }
      continue;  // finishes with the cancel error above
    }
    if (downloadStatus) downloadStatus(request->Progress(), request->GetStatus());
    co_await Engine::NextFrame();
  }
}

namespace {
// No asset pack asked for or delivered.
void ResetSceneDelivery() {
  SceneDelivery::Reset();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Platform,
                                  Engine::ProcessReset::Depth::Process, "scene-delivery",
                                  ResetSceneDelivery);
}  // namespace

}  // namespace Zel
