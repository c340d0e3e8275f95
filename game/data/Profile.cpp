/*
 * Gives typed access to the one profile record held by the services library. Getters and setters
 * go through Data(), which makes sure the record is a ProfileModel, and setters call MarkChanged
 * so that the change gets saved, except for the map scroll. OnStartup sets the record type and
 * queues the first-session grants.
 */
#include "game/data/Profile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "frame/GameManager.h"
#include "frame/Popup_Confirm.h"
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
  // Replaces the record's type, so the second GetData below has a ProfileModel to return; the
  // reference is taken without another check.
  SetDataType<ProfileModel>();
  return *GetData<ProfileModel>();
}

int32_t Profile::Hero() {
  return Data().heroId.Value();
}
void Profile::SetHero(int32_t id) {
  Data().heroId = id;
  MarkChanged();
}
int32_t Profile::Theme() {
  return Data().themeId.Value();
}
void Profile::SetTheme(int32_t id) {
  Data().themeId = id;
  MarkChanged();
}
bool Profile::Insta() {
  return Data().insta.Value() == 1;
}
void Profile::SetInsta(bool opened) {
  Data().insta = opened ? 1 : 0;
  MarkChanged();
}
float Profile::MapScroll() {
  return Data().mapScroll.Value();
}
void Profile::SetMapScroll(float scroll) {
  // Changes every frame of a drag: it goes with the next save rather than causing one.
  Data().mapScroll = scroll;
}
bool Profile::LandVisited() {
  return Data().landVisited;
}
void Profile::SetLandVisited(bool visited) {
  Data().landVisited = visited;
  MarkChanged();
}
bool Profile::LandTutorialDisplayed() {
  return Data().landTutorialDisplayed;
}
void Profile::SetLandTutorialDisplayed(bool displayed) {
  Data().landTutorialDisplayed = displayed;
  MarkChanged();
}
int32_t Profile::InventoryStep() {
  return Data().inventoryStep;
}
void Profile::SetInventoryStep(int32_t step) {
  Data().inventoryStep = step;
  MarkChanged();
}
int32_t Profile::WinCount() {
  return Data().winCount;
}
void Profile::SetWinCount(int32_t count) {
  Data().winCount = count;
  MarkChanged();
}

bool Profile::HasHero(int32_t id) {
  return Contains(Data().heros, id);
}
bool Profile::HasTheme(int32_t id) {
  return Contains(Data().themes, id);
}

void Profile::AddHero(int32_t id) {
  // Leaving before MarkChanged means that adding an owned hero again neither duplicates the id nor
  // asks for a save.
  if (HasHero(id)) return;
  Data().heros.push_back(id);
  MarkChanged();
}

void Profile::AddTheme(int32_t id) {
  if (HasTheme(id)) return;
  Data().themes.push_back(id);
  MarkChanged();
}

void Profile::ResetLevels() {
  SetLevel(1);
}

void Profile::StartFirstSession() {
  // A copy, so all the grants below come from the same preset even if the configuration's model is
  // replaced meanwhile.
  const Model::ProfilePreset preset = Config::ProfilePreset();
  SetLevel(1);
  SetInventoryStep(0);
  SetHero(preset.heroId);
  SetTheme(preset.themeId);
  EarnGems(preset.gems, "start", "start");
  EarnKeys(preset.keys, "start", "start");
  // SetHero and SetTheme only select. Ownership is the separate id list that HasHero and HasTheme
  // search, so the selected ids are added there too.
  AddHero(preset.heroId);
  AddTheme(preset.themeId);
}

void Profile::TellIfOldSaveUnreadable() {
  if (!TakeOldSaveUnreadableNotice()) return;
  if (auto* popup = Lumora::GameManager::OpenPopup<Lumora::Popup_Confirm>())
    popup->Setup(kOldSaveUnreadableText, true, false, nullptr);
}

void Profile::OnStartup() {
  // The type comes first: the first-session grants write through Data(), which expects a
  // ProfileModel.
  SetDataType<ProfileModel>();
  OnFirstSession().Add([] { StartFirstSession(); });
}

}  // namespace Zel
