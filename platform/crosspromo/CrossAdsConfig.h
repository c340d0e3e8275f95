#pragma once
#include <string>
#include <vector>

#include "engine/reflect/FieldVisitor.h"
#include "frame/StaticConfig.h"

namespace Zel {

// The promoted games: the asset "Configs/CrossAdsConfig", replaced by the list the game server
// sends at every start (the loader's download "ZelCroosAd") and kept on the device for the next
// run. Which entries may play comes from the game configuration's cross-promotion record.
class CrossAdsConfig : public Lumora::StaticConfig<CrossAdsConfig> {
 public:
  static constexpr const char* kAssetName = "CrossAdsConfig";
  static constexpr const char* kDownloadName = "ZelCroosAd";
  // A remote record shorter than this is no record: the single keys are read instead.
  static constexpr size_t kMinimumRemoteText = 5;

  struct CrossAd {
    std::string title;
    std::string id;    // matched against the allowed names
    std::string name;  // shown, and the analytics value
    std::string videoUrl;
    std::string storeUrl;
    // Called on a click; "{adid}" and "{pub}" are filled in.
    std::string trackerUrl;
    ZEL_RECORD(CrossAd, title, id, name, videoUrl, storeUrl, trackerUrl)
  };
  // Also the shape of the downloaded list.
  struct CrossAdsList {
    std::vector<CrossAd> videos;
    ZEL_RECORD(CrossAdsList, videos)
  };

  CrossAdsList data;
  ZEL_RECORD(CrossAdsConfig, data)
  // Set once an empty list has been reported, until the list has videos again.
  bool emptyReported = false;

  // The allowed entries in list order: an entry is allowed when its id occurs anywhere in the
  // game configuration's names (an empty id always does). An empty list is reported once per
  // spell without videos: the panel asks every few seconds, and offline that is every race.
  static std::vector<CrossAd> GetList();

  // The start-up hook: registers the download and subscribes SetUp to the load-completed calls.
  static void OnStartup();
  // The load-completed step: takes a downloaded list that has videos (stored for the next run),
  // then the remote cross-promotion settings, then saves the game configuration. Without a
  // download nothing changes.
  static void SetUp();
  // Unsubscribes (tests).
  static void Uninstall();
  // Drops the loaded instance (tests).
  static void Unload();

  // The list stored by an earlier run replaces the asset's.
  void OnInitialize() override;
};

}  // namespace Zel
