/*
 * Drives profile saving from engine callbacks: changes are saved at the end of the frame, while
 * pause and quit save unconditionally and wait for the disk.
 */
#include "services/profile/ProfileKeeper.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "services/profile/Profile.h"

namespace Infrastructure {

namespace {
Engine::Ref<ProfileKeeper>& Current() {
  static Engine::Ref<ProfileKeeper> keeper;
  return keeper;
}
}  // namespace

ProfileKeeper* ProfileKeeper::Create() {
  // A keeper already being destroyed doesn't count as existing; a new object is made and replaces
  // it in Current.
  if (ProfileKeeper* existing = Current().Get(); existing && !existing->IsDestroying())
    return existing;
  Engine::SceneObject* o = Engine::SceneObject::Create("Profile");
  o->SetHidden(true);
  o->SetKeepAcrossLoads(true);
  ProfileKeeper* keeper = o->AddComponent<ProfileKeeper>();
  Current() = keeper;
  return keeper;
}

void ProfileKeeper::OnLateFrame() {
  Profile::SaveIfChanged();
}

void ProfileKeeper::OnApplicationPause(bool paused) {
  // Resuming needs no save.
  if (!paused) return;
  // The system may end a paused game without another word: on disk before going on.
  Profile::Save();
  Profile::Flush();
}

void ProfileKeeper::OnApplicationQuit() {
  Profile::Save();
  Profile::Flush();
}

}  // namespace Infrastructure
