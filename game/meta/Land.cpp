/*
 * Tracks the loaded land through two statics: config, set by Load before the scene opens, and
 * current, set by OnCreate once the scene's controller exists. Load has to come first, since
 * OnCreate reads config to decide whether the completion effect plays at once. Purchases arrive
 * through UpgradeHappened, which repeats that check and then broadcasts to the current screen.
 * Keys and owned upgrades are read from the profile on each call, not stored here.
 */
#include "game/meta/Land.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "frame/GameManager.h"
#include "frame/Messages.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/meta/Lands.h"
#include "platform/scenes/Popup_SceneLoading.h"

namespace Zel {

bool Land::Load(int id) {
  Clear();
  if (!Exists(id)) {
    Engine::Log::Error("[Land] there is no land " + std::to_string(id));
    return false;
  }
  // Exists tests a position in the list while Get searches by file id: with ids 0, 1 and 3, land 2
  // passes the first check and throws here.
  try {
    config = Lands::Get(id);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Land] ") + e.what());
    return false;
  }
  if (!Popup_SceneLoading::Open(kScenePrefix + std::to_string(id), nullptr, false)) {
    Engine::Log::Error("[Land] no scene-loading popup; land " + std::to_string(id) +
                       " is not loaded");
    return false;
  }
  return true;
}

void Land::Clear() {
  current = nullptr;
  config.reset();
}

int Land::LastUnlocked() {
  const int32_t keys = Profile::Keys();
  int open = 0;
  // Requirements of 0, 10 and 25 against 12 keys: two are met, so the newest open index is 1.
  for (const LandConfig& land : Lands::All())
    if (land.requieredKeys <= keys) ++open;
  return open - 1;
}

int Land::Count() {
  return static_cast<int>(Lands::All().size());
}

bool Land::Exists(int landIndex) {
  return landIndex >= 0 && landIndex < Count();
}

int32_t Land::GetRequiredKeys(int landIndex) {
  if (!Exists(landIndex)) return -1;
  return Lands::All()[static_cast<size_t>(landIndex)].requieredKeys;
}

void Land::EarnKey(int32_t amount) {
  Profile::EarnKeys(amount, "win", "win");
}

// Looks at the items list alone; the cinema and roadFactory entries are separate fields and do not
// count. A land with an empty list is complete.
bool Land::IsFullUpgraded(const LandConfig& landConfig) {
  for (const auto& item : landConfig.items)
    for (const auto& upgrade : item.upgrades)
      if (!Profile::Items::Exist(upgrade.sku)) return false;
  return true;
}

void Land::UpgradeHappened() {
  // current is tested as well because config is already set while the scene is still loading and
  // has no controller.
  if (config && IsFullUpgraded(*config) && current) current->LandIsCompleted();
  if (Lumora::GameState* state = Lumora::GameManager::CurrentState.Get())
    Lumora::Messages::Broadcast(state, GameMessage::OnUpgrede);
}

void Land::SetupMaterials() {
  auto& shared = Factory::Themes::LandMaterials();
  if (shared.empty()) return;
  ThemeConfig theme;
  try {
    theme = Factory::Themes::Get(PlayInfo::themeId);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Land] ") + e.what());
    return;
  }
  // A short theme list leaves the whole land as it is rather than half-painted: checked before
  // anything is copied.
  for (size_t i = 0; i < shared.size(); ++i) {
    if (i >= theme.landMaterials.size() || !theme.landMaterials[i]) {
      Engine::Log::Error("[Land] theme " + std::to_string(PlayInfo::themeId) +
                         " has no land material at position " + std::to_string(i));
      return;
    }
  }
  // Properties are copied into the shared material objects instead of replacing the pointers, so
  // whatever holds those materials sees the change. The loop above has proved that each index has
  // a theme material.
  for (size_t i = 0; i < shared.size(); ++i)
    if (shared[i]) shared[i]->CopyPropertiesFrom(*theme.landMaterials[i]);
}

void Land::LandIsCompleted() {
  if (!finalParticle) return;
  finalParticle->GetSceneObject()->SetActive(true);
  finalParticle->Play();
}

void Land::OnCreate() {
  current = this;
  GetTransform().SetPosition(glm::vec3(0));
  if (config && IsFullUpgraded(*config)) LandIsCompleted();
  SetupMaterials();
}

void Land::OnStart() {
  Engine::Camera* camera = Engine::Camera::Main();
  if (!camera) return;
  camera->transparencySortMode = Engine::TransparencySortMode::Orthographic;
  if (Lumora::GameManager::Canvas) Lumora::GameManager::Canvas->worldCamera = camera;
}

void Land::OnDestroy() {
  // The comparison keeps a land that is destroyed late from wiping out another that registered
  // after it.
  if (current.Get() == this) current = nullptr;
}

namespace {
// No land open.
void ResetLand() {
  Land::Clear();
}
// The statics outlive any scene object, so a process reset has to clear them explicitly.
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Process, "land", ResetLand);
}  // namespace

}  // namespace Zel
