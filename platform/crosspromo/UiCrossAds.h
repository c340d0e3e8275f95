#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetField.h"
#include "engine/assets/Material.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/Base.h"
#include "platform/crosspromo/CrossAdsConfig.h"
#include "platform/crosspromo/VideoPlayer.h"

namespace Zel {

// The promoted games' video panel. On levels the game configuration allows, it plays the cached
// videos in rotation (the position survives restarts), shows each one once it is prepared and
// counts the show; a click counts it, calls the entry's tracker address with the advertising
// identifier and opens its store page.
class UiCrossAds : public Lumora::Base {
 public:
  static constexpr const char* kIndexKey = "UiZelVideo.Index";
  static constexpr float kEmptyListRetrySeconds = 5;
  static constexpr float kNotCachedRetrySeconds = 1;
  static constexpr double kTrackerDelaySeconds = 0.1;
  static constexpr double kStoreDelaySeconds = 1.0;

  Engine::Ref<VideoPlayer> videoPlayer;
  // Shown while a video plays; a raw image on it or below it shows the frames.
  Engine::Ref<Engine::SceneObject> targetObject;
  // Shows the frames on a mesh.
  std::shared_ptr<Engine::Material> targetMaterial;
  Engine::Ref<Engine::UI::Button> targetButton;
  Engine::Ref<Engine::UI::Text> targetText;
  ZEL_FIELDS(Lumora::Base, videoPlayer, targetObject, targetMaterial, targetButton, targetText)

  // Process-wide; empty until the platform has answered.
  static std::string advertisingId;

  // Levels that play videos: above minLevel and a multiple of a non-zero interval.
  static bool PlaysAtLevel(int32_t level);
  // The tracker address with "{adid}" and "{pub}" filled in (each value URL-encoded).
  static std::string TrackerAddress(const std::string& trackerUrl);

  // The entry given to the player last; none before the first.
  const std::optional<CrossAdsConfig::CrossAd>& Current() const { return current_; }

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  void PlayVideo();
  void Prepared();
  void Clicked();
  Engine::Routine CallTrackerAndOpenStore(CrossAdsConfig::CrossAd ad);
  void Unbind();

  std::optional<CrossAdsConfig::CrossAd> current_;
  uint64_t endId_ = 0, preparedId_ = 0, errorId_ = 0, clickId_ = 0;
  Engine::Ref<VideoPlayer> boundPlayer_;
  Engine::Ref<Engine::UI::Button> boundButton_;
  uint64_t shownVersion_ = 0;
  bool rotating_ = false;  // this level plays videos (decided before the first frame)
};

}  // namespace Zel
