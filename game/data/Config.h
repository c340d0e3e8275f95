#pragma once
#include <string>

#include "engine/reflect/FieldVisitor.h"
#include "engine/core/Routine.h"
#include "frame/StaticConfig.h"
#include "game/data/model/DynamicModel.h"
#include "game/data/model/ServerUrls.h"
#include "game/data/model/StaticModel.h"
#include "services/ad/AdPlaces.h"

namespace Zel {

// The game's configuration asset "Configs/Config": server addresses, the dynamic model (replaced
// by the downloaded text and kept for the next run) and the static model (asset only). Race code
// reads values through these accessors when it needs them and never caches them, so a replaced
// model takes effect at the next read.
class Config : public Lumora::StaticConfig<Config> {
 public:
  static constexpr const char* kAssetName = "Config";
  static constexpr const char* kDownloadName = "Zel.Config.Data";
  static constexpr int kApplyOrder = 10;

  Model::ServerUrls serverUrls;
  Model::DynamicModel dynamicModel;
  Model::StaticModel staticModel;
  ZEL_RECORD(Config, serverUrls, dynamicModel, staticModel)

  static Model::ServerUrls& ServerUrls() { return Instance().serverUrls; }
  static Model::DynamicModel& DynamicData() { return Instance().dynamicModel; }
  static Model::StaticModel& StaticData() { return Instance().staticModel; }
  static Model::AdCross& AdCross() { return DynamicData().adCross; }
  static Model::DailyReward& DailyReward() { return DynamicData().dailyReward; }
  static Model::Socials& Socials() { return DynamicData().socials; }
  static Model::Gameplay& Gameplay() { return DynamicData().gameplay; }
  static Model::Difficulty& Difficulty() { return DynamicData().difficulty; }
  static Model::Inventory& Inventory() { return DynamicData().inventory; }
  static Model::Combo& Combo() { return DynamicData().combo; }
  static Model::Shop& Shop() { return DynamicData().shop; }
  static Model::Rewards& Rewards() { return DynamicData().rewards; }
  static Model::UnlockFeatures& UnlockFeatures() { return DynamicData().unlockFeatures; }
  static Model::ProfilePreset& ProfilePreset() { return DynamicData().profilePreset; }
  static Model::CustomAdPlaces& CustomAdPlaces() { return DynamicData().adPlaces; }
  // The services library's ad places, passed through.
  static Infrastructure::AdPlaces& AdPlaces();

  // config + game name + "/" + version + "/config.txt?" + the local time's ticks.
  static std::string ConfigUrl();
  static std::string CrossAdsUrl();

  // Stores the current dynamic model under "Config" + version.
  static void Save();
  // Text of at least 2 characters that parses as a dynamic model replaces and stores it ("{}"
  // gives all construction defaults); anything else is logged and changes nothing.
  static bool Save(const std::string& json);

  // The start-up hook: registers the download and the step that applies it.
  static void OnStartup();
  // The post-load step: applies the download when it changed since the previous run.
  static Engine::Task<bool> ApplyDownload();

  // The model stored by an earlier run replaces the asset's.
  void OnInitialize() override;

  // Drops the loaded instance (tests).
  static void Unload();
};

}  // namespace Zel
