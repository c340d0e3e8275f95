/*
 * Plays promoted videos one after another on a panel and handles clicks on them. OnStart
 * subscribes to the player and, on a qualifying level, makes the first PlayVideo call; a finished
 * video, an error, an empty list or an uncached entry leads to the next. The player opens the file
 * later and answers through Prepared, which reveals the panel, and OnLateFrame then passes on new
 * frames. PlayVideo sets current_, which Prepared and Clicked read.
 */
#include "platform/crosspromo/UiCrossAds.h"

#include <climits>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/device/Application.h"
#include "engine/device/KeyValueStore.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "frame/Core.h"
#include "frame/Http.h"
#include "platform/crosspromo/AdvertisingId.h"
#include "platform/crosspromo/CrossAdsCache.h"
#include "platform/crosspromo/CrossAdsHost.h"
#include "services/ad/Ad.h"
#include "services/analytics/Analytics.h"
#include "services/profile/Profile.h"

namespace Zel {

std::string UiCrossAds::advertisingId;

namespace {
// Bytes are read as unsigned, so each escaped one gives exactly two hex digits: a space becomes
// %20.
std::string UrlEncoded(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// The search resumes after the inserted text, so a value containing the placeholder is not
// replaced again. The placeholder must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

uint64_t& TextureCounter() {
  static uint64_t n = 0;
  return n;
}
}  // namespace

// The zero test stands before the modulo, which would otherwise divide by zero. With minLevel 5
// and interval 3, levels 6 and 9 play while 3, 5 and 7 do not.
bool UiCrossAds::PlaysAtLevel(int32_t level) {
  const CrossAdsSettings& settings = CrossAdsHost::Settings();
  return level > settings.minLevel && settings.interval != 0 && level % settings.interval == 0;
}

std::string UiCrossAds::TrackerAddress(const std::string& trackerUrl) {
  std::string url = trackerUrl;
  // Encoding escapes braces, so this value cannot bring in a placeholder for the second pass.
  // Until the platform answers, {adid} is replaced by nothing.
  ReplaceAll(url, "{adid}", UrlEncoded(advertisingId));
  ReplaceAll(url, "{pub}", UrlEncoded(Lumora::Core::GameName()));
  return url;
}

void UiCrossAds::OnCreate() {
  AdvertisingId::Request([](const std::string& id) { advertisingId = id; });
}

void UiCrossAds::OnStart() {
  if (targetObject) targetObject->SetActive(false);
  if (!videoPlayer) {
    Engine::Log::Error("[ZelCrossAd] No video player on " + GetSceneObject()->Name());
    return;
  }
  VideoPlayer& player = *videoPlayer;
  player.playOnAwake = false;
  player.isLooping = false;
  // Needed before the first Play, because the player publishes its texture under this name; the
  // counter keeps unnamed panels apart.
  if (player.textureName.empty())
    player.textureName = "UiCrossAds" + std::to_string(++TextureCounter());
  Engine::Ref<UiCrossAds> self = this;
  boundPlayer_ = videoPlayer;
  // With looping off, the player has already stopped when it raises this, so PlayVideo can start
  // the next entry from inside the handler.
  endId_ = player.loopPointReached.Add([self](VideoPlayer*) {
    if (self && self->IsActiveAndEnabled()) self->PlayVideo();
  });
  preparedId_ = player.prepareCompleted.Add([self](VideoPlayer*) {
    if (self) self->Prepared();
  });
  // A cached file that does not play (damaged, or not a video) must not end the rotation.
  errorId_ = player.errorReceived.Add([self](VideoPlayer*, const std::string&) {
    if (self && self->IsActiveAndEnabled())
      self->DelayCall(kNotCachedRetrySeconds, [raw = self.Get()] { raw->PlayVideo(); });
  });
  const int32_t level = Infrastructure::Profile::Level();
  if (PlaysAtLevel(level)) {
    rotating_ = true;
    PlayVideo();
    Infrastructure::Ad::HideBanner();
  }
}

void UiCrossAds::OnEnable() {
  // While hidden the player stopped and the retries ended: shown again, the rotation goes on.
  if (rotating_) PlayVideo();
}

void UiCrossAds::PlayVideo() {
  if (targetObject) targetObject->SetActive(false);
  const std::vector<CrossAdsConfig::CrossAd> list = CrossAdsConfig::GetList();
  if (list.empty()) {
    DelayCall(kEmptyListRetrySeconds, [this] { PlayVideo(); });
    return;
  }
  Engine::KeyValueStore& store = Engine::KeyValueStore::Main();
  // The stored position ignores the list's length and the modulo reduces it: with 3 entries, a
  // stored 7 picks entry 1 and stores 8. A negative value would become huge in the cast to size_t,
  // and INT_MAX plus one would overflow, so both go to 0.
  int index = store.GetInt(kIndexKey, 0);
  if (index < 0) index = 0;
  store.SetInt(kIndexKey, index == INT_MAX ? 0 : index + 1);
  const CrossAdsConfig::CrossAd& ad = list[static_cast<size_t>(index) % list.size()];
  // The position has already moved on, so the retry takes the next entry instead of waiting for
  // this one.
  if (!CrossAdsCache::IsCached(ad.videoUrl) || !videoPlayer) {
    DelayCall(kNotCachedRetrySeconds, [this] { PlayVideo(); });
    return;
  }
  current_ = ad;
  const std::string path = CrossAdsCache::CachePath(ad.videoUrl);
  if (targetText) targetText->text = ad.name;
  videoPlayer->url = path;
  videoPlayer->Play();
  Engine::Log::Info("[ZelCrossAd] Loading cross video from " + ad.videoUrl + " via " + path);
  if (targetButton) {
    // PlayVideo runs for each video, so the previous handler goes first; otherwise one click
    // during the third video would count three times.
    if (boundButton_ && clickId_) boundButton_->onClick.Remove(clickId_);
    Engine::Ref<UiCrossAds> self = this;
    boundButton_ = targetButton;
    clickId_ = targetButton->onClick.Add([self] {
      if (self) self->Clicked();
    });
  }
}

void UiCrossAds::Prepared() {
  if (!current_) return;
  Engine::Log::Info("[ZelCrossAd] Cross Video Prepare Completed " + current_->name);
  if (targetObject) targetObject->SetActive(true);
  if (targetMaterial && videoPlayer)
    targetMaterial->SetTexture(Engine::Material::kMainTexture,
                               Engine::RenderTexture::kMaterialPrefix + videoPlayer->textureName);
  // Forgetting the last version lets the call below hand over the first frame, which the player
  // has already written.
  shownVersion_ = 0;
  OnLateFrame();
  Infrastructure::Analytics::Ad::Cross::Show(current_->name);
}

void UiCrossAds::OnLateFrame() {
  // A raw image shows a snapshot of the texture: hand it each new frame.
  if (!videoPlayer || !targetObject || !videoPlayer->TargetTexture()) return;
  const auto& texture = videoPlayer->TargetTexture();
  if (texture->Version() == shownVersion_) return;
  if (auto* image = targetObject->GetComponentInChildren<Engine::UI::RawImage>(true)) {
    image->texture = texture->AsUiTexture();
    image->SetVerticesDirty();
  }
  shownVersion_ = texture->Version();
}

void UiCrossAds::Clicked() {
  if (!current_) return;
  Infrastructure::Analytics::Ad::Cross::Clicked(current_->name);
  StartRoutine(CallTrackerAndOpenStore(*current_));
}

// The entry is taken by value because the rotation may replace current_ during the waits. The
// tracker is called after 0.1 s and the store opens about 1.1 s after the click, whether or not
// the tracker has answered.
Engine::Routine UiCrossAds::CallTrackerAndOpenStore(CrossAdsConfig::CrossAd ad) {
  co_await Engine::WaitRealSeconds(kTrackerDelaySeconds);
  const std::string tracker = TrackerAddress(ad.trackerUrl);
  Lumora::Http::RequestPtr request;
  // Nobody waits for the tracker's answer.
  if (!tracker.empty()) request = Lumora::Http::DownloadText(tracker, Lumora::Http::TextCallback());
  co_await Engine::WaitRealSeconds(kStoreDelaySeconds);
  const bool finished = request && request->status != Lumora::Http::Status::Ready &&
                        request->status != Lumora::Http::Status::Downloading;
  Engine::Log::Info(std::string("[ZelCrossAd] Call tracker url finished: ") +
                    (finished ? "True" : "False"));
  Engine::Application::OpenURL(ad.storeUrl);
}

// Works on the player and button that were subscribed to, not on the public fields, which may have
// changed since.
void UiCrossAds::Unbind() {
  if (boundPlayer_) {
    boundPlayer_->loopPointReached.Remove(endId_);
    boundPlayer_->prepareCompleted.Remove(preparedId_);
    boundPlayer_->errorReceived.Remove(errorId_);
  }
  if (boundButton_ && clickId_) boundButton_->onClick.Remove(clickId_);
  boundPlayer_ = nullptr;
  boundButton_ = nullptr;
  clickId_ = 0;
}

void UiCrossAds::OnDestroy() {
  Unbind();
}

namespace {
// The advertising identifier is asked for again.
void ResetCrossAdsPanel() {
  UiCrossAds::advertisingId.clear();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Platform,
                                  Engine::ProcessReset::Depth::Process, "cross-ads-panel",
                                  ResetCrossAdsPanel);
}  // namespace

}  // namespace Zel
