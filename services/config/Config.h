#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/reflect/FieldVisitor.h"
#include "frame/StaticConfig.h"
#include "services/ad/AdPlaces.h"
#include "services/config/Update.h"
#include "services/push/Notifications.h"

namespace Infrastructure {

// Names the services configuration's asset, "Configs/InfrastructureConfig".
struct InfrastructureConfig {
  static constexpr const char* kAssetName = "InfrastructureConfig";
};

// The services library's configuration: update mode, ad places and the reminder plan. The
// dynamic model is kept on the device between runs and tuned by remote values at every start.
class Config : public Lumora::StaticConfig<Config, InfrastructureConfig> {
 public:
  struct DynamicModel {
    Infrastructure::Update update;
    Infrastructure::AdPlaces adPlaces;
    Infrastructure::Notifications notifications;
    ZEL_RECORD(DynamicModel, update, adPlaces, notifications)
  };

  DynamicModel dynamicModel;
  ZEL_RECORD(Config, dynamicModel)

  static constexpr const char* kDebugModeKey = "FoundationConfigs.DebugMode";

  static Infrastructure::Update& Update() { return Instance().dynamicModel.update; }
  static Infrastructure::AdPlaces& AdPlaces() { return Instance().dynamicModel.adPlaces; }
  static Infrastructure::Notifications& Notifications() {
    return Instance().dynamicModel.notifications;
  }
  static DynamicModel& DynamicData() { return Instance().dynamicModel; }

  // Stores the current dynamic model for the next run.
  static void Save();
  // Replaces and stores the whole dynamic model from text of at least 2 characters; a parse
  // error is logged and changes nothing. Returns whether it was applied.
  static bool Save(const std::string& json);

  // Debug mode: keeps banners away and turns the developer console on. Survives restarts.
  static bool DebugMode();
  static void SetDebugMode(bool on);
  // Raised when debug mode is written; the developer console follows it.
  static Engine::Event<bool>& OnDebugModeChanged();
  // The developer console's information text: version and device id.
  static std::string ConsoleInfoText();

  // The stored model replaces the asset's; debug mode is written again when on.
  void OnInitialize() override;

  // Drops the loaded instance so the next use loads the asset again (tests).
  static void Unload();
};

}  // namespace Infrastructure
