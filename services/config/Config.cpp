/*
 * Keeps the tunable model in two places, the loaded instance and the device's store, and the debug
 * switch under a key of its own. Loading starts from the asset's model and lets the stored one
 * replace it; both Save functions write the instance's model back. Because the switch lies outside
 * the model, replacing the model never changes it.
 */
#include "services/config/Config.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/device/Application.h"
#include "engine/device/KeyValueStore.h"
#include "engine/reflect/Json.h"
#include "services/ad/Ad.h"

namespace Infrastructure {

void Config::Save() {
  SaveData<DynamicModel>(Instance().dynamicModel);
}

bool Config::Save(const std::string& json) {
  // The shortest JSON object, "{}", has 2 characters, so anything shorter is refused without a log
  // line.
  if (json.size() < 2) return false;
  // Parsing fills a scratch model, so a text that fails halfway leaves the live one untouched.
  DynamicModel model;
  const std::string error = Engine::Json::ReadInto(json, model);
  if (!error.empty()) {
    Engine::Log::Error("[Config] Could not read the services configuration: " + error);
    return false;
  }
  Instance().dynamicModel = std::move(model);
  Save();
  return true;
}

bool Config::DebugMode() {
  return Engine::KeyValueStore::Main().GetInt(kDebugModeKey, 0) > 0;
}

void Config::SetDebugMode(bool on) {
  Engine::KeyValueStore::Main().SetInt(kDebugModeKey, on ? 1 : 0);
  if (on) Ad::HideBanner();
  OnDebugModeChanged().Invoke(on);
}

// The event lives outside the instance, so its subscribers survive Unload.
Engine::Event<bool>& Config::OnDebugModeChanged() {
  static Engine::Event<bool> event;
  return event;
}

std::string Config::ConsoleInfoText() {
  return "Ver: " + Engine::Application::Version() +
         "\nId: " + Engine::Application::DeviceUniqueIdentifier();
}

void Config::OnInitialize() {
  dynamicModel = LoadData<DynamicModel>(dynamicModel);
  if (DebugMode()) SetDebugMode(true);
}

void Config::Unload() {
  instance.reset();
}

namespace {
// The configuration is read again.
void ResetConfig() {
  Config::Unload();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Services,
                                  Engine::ProcessReset::Depth::Process, "config", ResetConfig);
}  // namespace

}  // namespace Infrastructure
