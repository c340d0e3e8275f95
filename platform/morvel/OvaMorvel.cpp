/*
 * Carries calls from the game to the Java SDK and brings its answers back as events. Initialize
 * sets up the receiver object and fetches the four service objects; until then the facades find no
 * object and do nothing. Answers take the other way: ReceiveMessage picks a receiver method by
 * name, which converts the text payload and raises the matching slot in Events. A message
 * "OnAdClosed" with payload "Rewarded", for example, reaches the OnAdClosed handler as
 * AdType::Rewarded. The service objects and slots are static, so they are shared by the whole
 * process, and Uninstall empties both.
 */
#include "platform/morvel/OvaMorvel.h"

#include <algorithm>
#include <cctype>

#include "engine/bridge/JavaClass.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"

namespace Morvel {

using Engine::JavaObject;
using Engine::Log;

// The slots start empty, the same state that Clear() restores.
std::function<void(OvaMorvel::AdType)> OvaMorvel::Events::OnAdLoaded;
std::function<void(OvaMorvel::AdType)> OvaMorvel::Events::OnAdLoadFailed;
std::function<void(OvaMorvel::AdType)> OvaMorvel::Events::OnAdShowed;
std::function<void(OvaMorvel::AdType)> OvaMorvel::Events::OnAdClosed;
std::function<void(OvaMorvel::AdType)> OvaMorvel::Events::OnAdRewarded;
std::function<void(OvaMorvel::AdType)> OvaMorvel::Events::OnAdShowFailed;
std::function<void(const std::string&)> OvaMorvel::Events::OnRemoteConfigFetched;
std::function<void()> OvaMorvel::Events::OnRemoteConfigFailed;
std::function<void(bool)> OvaMorvel::Events::OnPlayServiceSigninResult;
std::function<void(bool)> OvaMorvel::Events::OnPlayServiceSaveResult;
std::function<void(const std::string&)> OvaMorvel::Events::OnPlayServiceLoadData;

JavaObject OvaMorvel::objectAdProvider;
JavaObject OvaMorvel::objectAnalytics;
JavaObject OvaMorvel::objectRemoteConfig;
JavaObject OvaMorvel::objectPlayServices;

namespace {

// A is deduced from both the slot and the arguments, and the two must agree. Plain values such as
// AdType or bool do so by themselves; a slot that takes a reference needs its type named at the
// call.
template <class... A>
void Raise(const std::function<void(A...)>& slot, A... args) {
  // Copied first: a handler may install another one for the same slot.
  auto handler = slot;
  // Calling an empty std::function would throw std::bad_function_call.
  if (handler) handler(args...);
}

// Ignores case but not blanks: "TRUE" is true, while " true", "1" and an empty text are false. The
// unsigned char parameter matters because std::tolower is undefined for negative values other than
// EOF.
bool IsTrue(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text == "true";
}

void CallOn(const JavaObject& object, const char* method) {
  if (object) object.Call(method);
}

}  // namespace

OvaMorvel::AdType OvaMorvel::ParseAdType(const std::string& name) {
  if (name == "Interstitial") return AdType::Interstitial;
  if (name == "Rewarded") return AdType::Rewarded;
  if (name == "Banner") return AdType::Banner;
  return AdType::Null;
}

// A slot added to Events must be emptied here too, or its handler would survive Uninstall and the
// process reset.
void OvaMorvel::Events::Clear() {
  OnAdLoaded = nullptr;
  OnAdLoadFailed = nullptr;
  OnAdShowed = nullptr;
  OnAdClosed = nullptr;
  OnAdRewarded = nullptr;
  OnAdShowFailed = nullptr;
  OnRemoteConfigFetched = nullptr;
  OnRemoteConfigFailed = nullptr;
  OnPlayServiceSigninResult = nullptr;
  OnPlayServiceSaveResult = nullptr;
  OnPlayServiceLoadData = nullptr;
}

// The ad calls return no result; the outcome comes in through ReceiveMessage, here as OnAdLoaded
// or OnAdFailedToLoad.
void OvaMorvel::Ad::LoadBanner() {
  CallOn(objectAdProvider, "loadBannerAd");
}
void OvaMorvel::Ad::ShowBanner() {
  CallOn(objectAdProvider, "showBannerAd");
}
void OvaMorvel::Ad::HideBanner() {
  CallOn(objectAdProvider, "hideBannerAd");
}
void OvaMorvel::Ad::LoadInterstitial() {
  CallOn(objectAdProvider, "loadInterstitialAd");
}
void OvaMorvel::Ad::ShowInterstitial() {
  CallOn(objectAdProvider, "showInterstitialAd");
}
void OvaMorvel::Ad::LoadRewarded() {
  CallOn(objectAdProvider, "loadRewardedAd");
}
void OvaMorvel::Ad::ShowRewarded() {
  CallOn(objectAdProvider, "showRewardedAd");
}

void OvaMorvel::Analytics::SetUserProperty(const std::string& key, const std::string& value) {
  if (objectAnalytics) objectAnalytics.Call("setUserProperty", key, value);
}
void OvaMorvel::Analytics::LevelStart(const std::string& levelName) {
  if (objectAnalytics) objectAnalytics.Call("levelStart", levelName);
}
void OvaMorvel::Analytics::LevelEnd(const std::string& levelName, const std::string& outcome) {
  if (objectAnalytics) objectAnalytics.Call("levelEnd", levelName, outcome);
}
void OvaMorvel::Analytics::EarnResource(const std::string& currency, int64_t amount) {
  if (objectAnalytics) objectAnalytics.Call("earnResource", currency, amount);
}
void OvaMorvel::Analytics::SpendResource(const std::string& currency, int64_t amount) {
  if (objectAnalytics) objectAnalytics.Call("spendResource", currency, amount);
}
void OvaMorvel::Analytics::AdShowRequest(const std::string& adType, const std::string& placement) {
  if (objectAnalytics) objectAnalytics.Call("adShowRequest", adType, placement);
}
void OvaMorvel::Analytics::AdShowSuccess(const std::string& adType, const std::string& placement) {
  if (objectAnalytics) objectAnalytics.Call("adShowSuccess", adType, placement);
}
void OvaMorvel::Analytics::AdShowFailed(const std::string& adType, const std::string& placement) {
  if (objectAnalytics) objectAnalytics.Call("adShowFailed", adType, placement);
}
void OvaMorvel::Analytics::LogEvent(
    const std::string& eventName, const std::unordered_map<std::string, std::string>& parameters) {
  // Checked before the map is built, so no Java object is created for an event that has nowhere to
  // go.
  if (!objectAnalytics) return;
  JavaObject map = JavaObject::New("java.util.HashMap");
  for (const auto& [key, value] : parameters) map.Call("put", key, value);
  objectAnalytics.Call("logEvent", eventName, map);
}

void OvaMorvel::RemoteConfig::FetchRemoteConfig() {
  CallOn(objectRemoteConfig, "fetchRemoteConfig");
}
std::optional<std::string> OvaMorvel::RemoteConfig::GetRemoteConfigValue(
    const std::string& key, const std::string& defaultValue) {
  if (!objectRemoteConfig) return std::nullopt;
  return objectRemoteConfig.Call<std::optional<std::string>>("getRemoteConfigValue", key,
                                                             defaultValue);
}

void OvaMorvel::PlayServices::SignIn() {
  CallOn(objectPlayServices, "signIn");
}
// The loaded text arrives in OnLoadResult, and a save's outcome in OnSaveResult. Neither event
// carries the file name, so a handler cannot tell from it which request was answered.
void OvaMorvel::PlayServices::Load(const std::string& fileName) {
  if (objectPlayServices) objectPlayServices.Call("load", fileName);
}
void OvaMorvel::PlayServices::Save(const std::string& fileName, const std::string& data,
                                   const std::string& description) {
  if (objectPlayServices) objectPlayServices.Call("save", fileName, data, description);
}

void OvaMorvel::Initialize() {
  Log::Info("[Morvel] Initializing Morvel...");
  auto* existing = Engine::SceneObject::Find(kObjectName);
  // A second call, also one after Uninstall, reuses the receiver that is already there. An object
  // that has the name but not the component does not count, and a new one is created. This comes
  // before the SDK starts, so that messages sent during its initialization have a receiver.
  if (!existing || !existing->GetComponent<OvaMorvel>()) {
    auto* receiver = Engine::SceneObject::Create(kObjectName);
    receiver->SetHidden(true);
    receiver->SetKeepAcrossLoads(true);
    receiver->AddComponent<OvaMorvel>();
  }
  // A failure is logged and does not stop start-up. The objects are read in order, so if reading
  // "analytics" throws, the ad object is already set and the remaining three keep their earlier
  // values.
  try {
    Engine::JavaClass sdk(kJavaClass);
    sdk.CallStatic("initialize");
    objectAdProvider = sdk.GetStatic<JavaObject>("ad");
    objectAnalytics = sdk.GetStatic<JavaObject>("analytics");
    objectRemoteConfig = sdk.GetStatic<JavaObject>("remoteConfig");
    objectPlayServices = sdk.GetStatic<JavaObject>("playServices");
  } catch (const std::exception& e) {
    Log::Error(std::string("[Morvel] ") + e.what());
  }
  Log::Info("[Morvel] Initialized Morvel");
}

// The receiver object stays in place: a message that arrives afterwards is still logged, but its
// event is dropped because the slots are empty.
void OvaMorvel::Uninstall() {
  objectAdProvider = JavaObject();
  objectAnalytics = JavaObject();
  objectRemoteConfig = JavaObject();
  objectPlayServices = JavaObject();
  Events::Clear();
}

bool OvaMorvel::ReceiveMessage(const std::string& method, const std::string& payload) {
  using Receiver = void (OvaMorvel::*)(const std::string&);
  // Built once, on the first message. The keys are the method names used in the messages and must
  // match exactly; some differ from the slot they lead to, as "OnAdFailedToLoad" raises
  // OnAdLoadFailed. A new message needs an entry here, or it returns false without being logged.
  static const std::unordered_map<std::string, Receiver> kReceivers = {
      {"OnAdLoaded", &OvaMorvel::OnAdLoaded},
      {"OnAdFailedToLoad", &OvaMorvel::OnAdFailedToLoad},
      {"OnAdShowed", &OvaMorvel::OnAdShowed},
      {"OnAdClosed", &OvaMorvel::OnAdClosed},
      {"OnAdRewarded", &OvaMorvel::OnAdRewarded},
      {"OnAdFailedToShow", &OvaMorvel::OnAdFailedToShow},
      {"OnRemoteConfigFetched", &OvaMorvel::OnRemoteConfigFetched},
      {"OnRemoteConfigFetchFailed", &OvaMorvel::OnRemoteConfigFetchFailed},
      {"OnSignInResult", &OvaMorvel::OnSignInResult},
      {"OnSaveResult", &OvaMorvel::OnSaveResult},
      {"OnLoadResult", &OvaMorvel::OnLoadResult},
  };
  auto it = kReceivers.find(method);
  if (it == kReceivers.end()) return false;
  (this->*(it->second))(payload);
  return true;
}

void OvaMorvel::OnAdLoaded(const std::string& type) {
  Log::Info("[Morvel] OnAdLoaded : " + type);
  Raise(Events::OnAdLoaded, ParseAdType(type));
}
void OvaMorvel::OnAdFailedToLoad(const std::string& type) {
  Log::Info("[Morvel] OnAdFailedToLoad : " + type);
  Raise(Events::OnAdLoadFailed, ParseAdType(type));
}
void OvaMorvel::OnAdShowed(const std::string& type) {
  Log::Info("[Morvel] OnAdShowed : " + type);
  Raise(Events::OnAdShowed, ParseAdType(type));
}
void OvaMorvel::OnAdClosed(const std::string& type) {
  Log::Info("[Morvel] OnAdClosed : " + type);
  Raise(Events::OnAdClosed, ParseAdType(type));
}
void OvaMorvel::OnAdRewarded(const std::string& type) {
  Log::Info("[Morvel] OnAdRewarded : " + type);
  Raise(Events::OnAdRewarded, ParseAdType(type));
}
void OvaMorvel::OnAdFailedToShow(const std::string& type) {
  Log::Info("[Morvel] OnAdFailedToShow : " + type);
  Raise(Events::OnAdShowFailed, ParseAdType(type));
}
void OvaMorvel::OnRemoteConfigFetched(const std::string& config) {
  Log::Info("[Morvel] OnRemoteConfigFetched : " + config);
  // The type is named because the slot gives const std::string& while the argument alone would
  // deduce std::string, and that mismatch does not compile.
  Raise<const std::string&>(Events::OnRemoteConfigFetched, config);
}
// The payload goes only to the log; the slot takes no arguments.
void OvaMorvel::OnRemoteConfigFetchFailed(const std::string& empty) {
  Log::Info("[Morvel] OnRemoteConfigFetchFailed " + empty);
  Raise(Events::OnRemoteConfigFailed);
}
void OvaMorvel::OnSignInResult(const std::string& result) {
  Log::Info("[Morvel] OnSignInResult : " + result);
  Raise(Events::OnPlayServiceSigninResult, IsTrue(result));
}
void OvaMorvel::OnSaveResult(const std::string& result) {
  Log::Info("[Morvel] OnSaveResult : " + result);
  Raise(Events::OnPlayServiceSaveResult, IsTrue(result));
}
void OvaMorvel::OnLoadResult(const std::string& data) {
  Log::Info("[Morvel] OnLoadResult : " + data);
  Raise<const std::string&>(Events::OnPlayServiceLoadData, data);
}

namespace {
// The SDK bridge starts uninitialised.
void ResetMorvel() {
  OvaMorvel::Uninstall();
}
// Constructed during static initialization, so nothing has to call it explicitly.
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Platform,
                                  Engine::ProcessReset::Depth::Process, "morvel", ResetMorvel);
}  // namespace

}  // namespace Morvel
