/*
 * Ties the game's configuration to the loader and to storage. OnStartup queues the download and a
 * post-load action; that action takes the text, parses it into a dynamic model, puts the model
 * into the shared instance and stores it. On a later run OnInitialize brings the stored model
 * back.
 */
#include "game/data/Config.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/reflect/Json.h"
#include "frame/Core.h"
#include "game/data/info/PlayInfo.h"
#include "services/config/Config.h"
#include "services/loader/Loader.h"

namespace Zel {

Infrastructure::AdPlaces& Config::AdPlaces() {
  return Infrastructure::Config::AdPlaces();
}

std::string Config::ConfigUrl() {
  Config& c = Instance();
  return c.serverUrls.ConfigUrl(Lumora::Core::GameName(), c.version, Model::LocalTicksNow());
}

std::string Config::CrossAdsUrl() {
  return ServerUrls().CrossAdsUrl(Model::LocalTicksNow());
}

void Config::Save() {
  SaveData<Model::DynamicModel>(Instance().dynamicModel);
}

bool Config::Save(const std::string& json) {
  // ApplyDownload passes an empty string when it got no text; that ends here, before parsing, so
  // no error is logged for it.
  if (json.size() < 2) return false;
  // Parsed into a separate model, so text that fails halfway leaves the live configuration
  // untouched.
  Model::DynamicModel model;
  const std::string error = Engine::Json::ReadInto(json, model);
  if (!error.empty()) {
    Engine::Log::Error("[Config] Could not read the game configuration: " + error);
    return false;
  }
  Instance().dynamicModel = std::move(model);
  Save();
  return true;
}

void Config::OnStartup() {
  Infrastructure::Loader::AddDownload(kDownloadName, ConfigUrl());
  Infrastructure::Loader::AddPostloadAction(kApplyOrder, [] { return ApplyDownload(); });
}

Engine::Task<bool> Config::ApplyDownload() {
  auto text = Infrastructure::Loader::GetDownloadedText(kDownloadName, true);
  // The result is not needed: refused text keeps the model already in use, and the step completes
  // with true either way.
  Save(text.value_or(std::string()));
  co_await Engine::WaitSeconds(0.001);
  co_return true;
}

void Config::OnInitialize() {
  dynamicModel = LoadData<Model::DynamicModel>(dynamicModel);
}

void Config::Unload() {
  instance.reset();
}

namespace {
// The game's configuration and the play information are made again.
void ResetConfig() {
  Config::Unload();
  PlayInfo::Reset();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Process, "config", ResetConfig);
}  // namespace

}  // namespace Zel
