/*
 * Each request first puts its handler into an SDK event slot and then calls the SDK, so an answer
 * that comes during the call already finds its handler. SignIn stores the result in signedIn,
 * which Load and Save read to choose between asking the SDK and answering the caller themselves. A
 * newer request of the same kind replaces the earlier handler.
 */
#include "platform/cloud/PlayServices.h"

#include "engine/core/Log.h"
#include "platform/morvel/OvaMorvel.h"

namespace Morvel {

using Engine::Log;

namespace {
const char* TrueFalse(bool b) {
  return b ? "True" : "False";
}
}  // namespace

PlayServices::PlayServices(std::string gameName)
    : filename_(std::move(gameName) + ".profile.data") {}

void PlayServices::SignIn(std::function<void(bool)> callback) {
  Log::Info("[Profile] [Morvel] Signing in play services!");
  // The handler stays in the SDK's event after this call, so it holds a weak reference: once the
  // service is gone, a late result is dropped. This needs an instance owned by a shared_ptr.
  std::weak_ptr<PlayServices> weak = weak_from_this();
  OvaMorvel::Events::OnPlayServiceSigninResult = [weak, callback](bool result) {
    auto self = weak.lock();
    if (!self) return;
    self->signedIn = result;
    Log::Info(std::string("[Profile] [Morvel] Signing in play services result = ") +
              TrueFalse(self->signedIn));
    if (callback) callback(self->signedIn);
  };
  OvaMorvel::PlayServices::SignIn();
}

void PlayServices::Load(std::function<void(const std::string&)> onCompleted) {
  Log::Info("[Profile] [Morvel] Loading from play services...");
  onCompleted_ = std::move(onCompleted);
  std::weak_ptr<PlayServices> weak = weak_from_this();
  OvaMorvel::Events::OnPlayServiceLoadData = [weak](const std::string& text) {
    auto self = weak.lock();
    if (!self) return;
    Log::Info("[Profile] [Morvel] Data loaded from play services. json: " + text);
    auto onCompleted = self->onCompleted_;
    if (!onCompleted) return;
    try {
      onCompleted(text);
    } catch (const std::exception& e) {
      // The profile could not take the text: answer once more with nothing, which it treats as
      // no cloud copy.
      Log::Error(std::string("[Profile] [Morvel] ") + e.what());
      onCompleted(std::string());
    }
  };
  if (signedIn) {
    OvaMorvel::PlayServices::Load(filename_);
  } else {
    // The member is emptied before the callback runs, so a callback that starts another Load
    // doesn't have its new registration wiped afterwards.
    auto answer = std::move(onCompleted_);
    onCompleted_ = nullptr;
    if (answer) answer(std::string());
  }
}

void PlayServices::Save(const std::string& json, std::function<void(bool)> callback) {
  Log::Info(std::string("[Profile] [Morvel] Save data to play services. signedIn = ") +
            TrueFalse(signedIn));
  OvaMorvel::Events::OnPlayServiceSaveResult = [callback](bool result) {
    Log::Info(std::string("[Profile] [Morvel] Save data to play services result = ") +
              TrueFalse(result));
    if (callback) callback(result);
  };
  if (signedIn)
    OvaMorvel::PlayServices::Save(filename_, json, "Automated saved data");
  else if (callback)
    callback(false);
}

}  // namespace Morvel
