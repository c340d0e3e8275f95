#include "game/data/Profile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/Config.h"

namespace Zel {

namespace {
bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

ProfileModel& Profile::Data() {
  if (auto* model = GetData<ProfileModel>()) return *model;
  // Only reachable when the start-up hook did not run: a game record is needed from here on.
  Engine::Log::Warning("[Profile] The profile record was not a ProfileModel: starting a new one");
  SetDataType<ProfileModel>();
  return *GetData<ProfileModel>();
}

int32_t Profile::Hero() {
  return Data().heroId.Value();
}
void Profile::SetHero(int32_t id) {
  Data().heroId = id;
}
int32_t Profile::Theme() {
  return Data().themeId.Value();
}
void Profile::SetTheme(int32_t id) {
  Data().themeId = id;
}
bool Profile::Insta() {
  return Data().insta.Value() == 1;
}
void Profile::SetInsta(bool opened) {
  Data().insta = opened ? 1 : 0;
}
float Profile::MapScroll() {
  return Data().mapScroll.Value();
}
void Profile::SetMapScroll(float scroll) {
  Data().mapScroll = scroll;
}
bool Profile::LandVisited() {
  return Data().landVisited;
}
void Profile::SetLandVisited(bool visited) {
  Data().landVisited = visited;
}
bool Profile::LandTutorialDisplayed() {
  return Data().landTutorialDisplayed;
}
void Profile::SetLandTutorialDisplayed(bool displayed) {
  Data().landTutorialDisplayed = displayed;
}
int32_t Profile::InventoryStep() {
  return Data().inventoryStep;
}
void Profile::SetInventoryStep(int32_t step) {
  Data().inventoryStep = step;
}
int32_t Profile::WinCount() {
  return Data().winCount;
}
void Profile::SetWinCount(int32_t count) {
  Data().winCount = count;
}

bool Profile::HasHero(int32_t id) {
  return Contains(Data().heros, id);
}
bool Profile::HasTheme(int32_t id) {
  return Contains(Data().themes, id);
}

void Profile::AddHero(int32_t id) {
  if (!HasHero(id)) Data().heros.push_back(id);
}

void Profile::AddTheme(int32_t id) {
  if (!HasTheme(id)) Data().themes.push_back(id);
}

void Profile::ResetLevels() {
  SetLevel(1);
}

void Profile::StartFirstSession() {
  const Model::ProfilePreset preset = Config::ProfilePreset();
  SetLevel(1);
  SetInventoryStep(0);
  SetHero(preset.heroId);
  SetTheme(preset.themeId);
  EarnGems(preset.gems, "start", "start");
  EarnKeys(preset.keys, "start", "start");
  AddHero(preset.heroId);
  AddTheme(preset.themeId);
}

void Profile::OnStartup() {
  SetDataType<ProfileModel>();
  OnFirstSession().Add([] { StartFirstSession(); });
}

}  // namespace Zel
