#include "platform/crosspromo/CrossAdsCache.h"

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "engine/util/Md5.h"
#include "frame/HttpConfig.h"
#include "frame/StorageEx.h"
#include "platform/crosspromo/CrossAdsConfig.h"

namespace Zel {

namespace fs = std::filesystem;

namespace {
constexpr size_t kMaxFileName = 120;

Engine::Ref<CrossAdsCache>& Live() {
  static Engine::Ref<CrossAdsCache> live;
  return live;
}

bool SafeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}
}  // namespace

CrossAdsCache* CrossAdsCache::Create() {
  if (Live()) return Live().Get();
  Engine::SceneObject* o = Engine::SceneObject::Create(kObjectName);
  o->SetHidden(true);
  o->SetKeepAcrossLoads(true);
  Live() = o->AddComponent<CrossAdsCache>();
  return Live().Get();
}

void CrossAdsCache::OnDestroy() {
  if (Live().Get() == this) Live() = nullptr;
}

std::string CrossAdsCache::FileName(const std::string& videoUrl) {
  if (videoUrl.empty()) return {};
  std::string path = videoUrl.substr(0, videoUrl.find_first_of("?#"));
  std::string name =
      path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  for (char& c : name)
    if (!SafeChar(c)) c = '_';
  // Hidden names, "." and ".." and over-long names give way to the address's hash.
  if (name.empty() || name.front() == '.' || name.size() > kMaxFileName)
    name = Engine::Md5::HexLower(videoUrl);
  return name;
}

std::string CrossAdsCache::CachePath(const std::string& videoUrl) {
  const std::string name = FileName(videoUrl);
  if (name.empty()) return {};
  return (fs::path(Lumora::StorageEx::DataFolder()) / kFolder / name).string();
}

bool CrossAdsCache::IsCached(const std::string& videoUrl) {
  const std::string path = CachePath(videoUrl);
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

Engine::Task<std::optional<std::string>> CrossAdsCache::Fetch(std::string videoUrl) {
  const std::string path = CachePath(videoUrl);
  if (path.empty()) co_return std::nullopt;
  if (IsCached(videoUrl)) co_return path;
  Engine::Log::Info("[ZelCrossAd] Downloading from " + videoUrl);
  Engine::HttpRequest request;
  request.url = videoUrl;
  request.headers = {{"Accept", "*/*"}};
  // The bounds of a video download are configuration (they are longer than a text's).
  const Lumora::HttpConfig& limits = Lumora::HttpConfig::Instance();
  request.connectTimeoutSeconds = limits.connectTimeoutSeconds;
  request.timeoutSeconds = limits.videoTimeoutSeconds;
  request.maxBodyBytes = limits.maxVideoBytes;
  Engine::HttpClient::Install();
  auto transfer = Engine::HttpClient::Main().Send(std::move(request));
  // A plain loop: GCC 12 mishandles lambda captures of a coroutine's locals.
  while (!transfer->IsDone()) co_await Engine::NextFrame();
  const Engine::HttpResponse& response = transfer->Response();
  Engine::Log::Info("[ZelCrossAd] Downloaded code:" + std::to_string(response.statusCode) +
                    " from " + videoUrl);
  if (response.result != Engine::HttpResponse::Result::Completed || response.statusCode != 200)
    co_return std::nullopt;
  const auto* bytes = reinterpret_cast<const uint8_t*>(response.body.data());
  Lumora::StorageEx::SaveData(std::string(kFolder) + "/" + FileName(videoUrl),
                              std::span<const uint8_t>(bytes, response.body.size()));
  // The file is written whole or not at all; a failed write is logged by the storage.
  if (!IsCached(videoUrl)) co_return std::nullopt;
  co_return path;
}

void CrossAdsCache::OnStart() {
  StartRoutine(Run());
}

Engine::Routine CrossAdsCache::Run() {
  co_await Engine::WaitRealSeconds(kFirstPassDelay);
  // Failures since the last download that worked: once every missing video has failed in a
  // row the pass waits for the next check instead of asking the server again at once.
  size_t failures = 0;
  for (;;) {
    const std::vector<CrossAdsConfig::CrossAd> list = CrossAdsConfig::GetList();
    size_t missing = 0;
    for (const auto& ad : list)
      if (!CachePath(ad.videoUrl).empty() && !IsCached(ad.videoUrl)) ++missing;
    if (missing == 0 || failures >= missing) {
      failures = 0;
      co_await Engine::WaitRealSeconds(kRecheckSeconds);
      continue;
    }
    const CrossAdsConfig::CrossAd& ad = list[counter_ % list.size()];
    ++counter_;
    const bool wanted = !CachePath(ad.videoUrl).empty() && !IsCached(ad.videoUrl);
    auto fetch = Fetch(ad.videoUrl);
    std::optional<std::string> file = co_await fetch;
    if (!wanted) continue;
    if (file)
      failures = 0;
    else
      ++failures;
  }
}

}  // namespace Zel
