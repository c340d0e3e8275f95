#include "services/profile/ProfileSteps.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Json.h"
#include "frame/Core.h"
#include "frame/StorageEx.h"
#include "services/analytics/Analytics.h"
#include "services/loader/Loader.h"
#include "services/profile/ProfileDatabase.h"
#include "services/profile/ProfileKeeper.h"

namespace Infrastructure {

namespace detail {
std::unique_ptr<Profile::Database>& ProfileData();
std::shared_ptr<Profile::ISerializer> ProfileSerializer();
void ProfileTrackProgress(bool on);
void ProfileSetOldSaveUnreadable();
}  // namespace detail

namespace {
// Flags polled by the waits; shared with callbacks that may come after the wait gave up.
struct Waiting {
  bool waiting = true;
};

// Where the record in use stood when the load step took it, before this session was counted.
struct Loaded {
  int32_t sessions = 0;
  int32_t saveCount = 0;
  bool stepDone = false;  // the load step has counted the session and created the keeper
};
Loaded& LoadedState() {
  static Loaded loaded;
  return loaded;
}

// Newer copy: more sessions; with as many, more saves.
int Compare(const Profile::Database& a, int32_t sessions, int32_t saveCount) {
  if (a.sessions.Value() != sessions) return a.sessions.Value() < sessions ? -1 : 1;
  if (a.saveCount.Value() != saveCount) return a.saveCount.Value() < saveCount ? -1 : 1;
  return 0;
}

void ApplyCloudText(const std::string& text, bool late) {
  std::string error;
  auto cloud = ProfileSteps::Parse(text, &error);
  if (!error.empty()) Engine::Log::Error("[Profile] Cloud profile is not a valid record: " + error);
  if (!cloud) {
    Engine::Log::Info("[Profile] Loaded profile from morvel");
    return;
  }
  Loaded& loaded = LoadedState();
  if (!late) {
    // While start-up waits: the newer copy wins; a full tie (two copies of the same save, or
    // records older than the save counter) goes to the cloud as it always did.
    auto& current = *detail::ProfileData();
    if (Compare(*cloud, current.sessions.Value(), current.saveCount.Value()) >= 0)
      detail::ProfileData() = std::move(cloud);
    Engine::Log::Info("[Profile] Loaded profile from morvel");
    return;
  }
  // After start-up stopped waiting the record in use is this session's: the cloud copy takes
  // over only when it is strictly newer than what was loaded and nothing was played since.
  const bool ahead = Compare(*cloud, loaded.sessions, loaded.saveCount) > 0;
  if (ahead && !Profile::ProgressedThisSession()) {
    cloud->sessions = cloud->sessions.Value() + (loaded.stepDone ? 1 : 0);
    detail::ProfileData() = std::move(cloud);
    if (loaded.stepDone) Profile::MarkChanged();  // not progress: the new session on top of it
    Engine::Log::Info("[Profile] Loaded profile from morvel (late answer, newer copy). session: " +
                      detail::ProfileData()->sessions.ToString());
    return;
  }
  Engine::Log::Warning(std::string("[Profile] A late cloud profile was not applied (") +
                       (ahead ? "the player has progressed in this session" : "it is not newer") +
                       "); the next save replaces it. cloud sessions " +
                       cloud->sessions.ToString() + ", saves " + cloud->saveCount.ToString());
}

// The unreadable local copy is kept for a look later; the session goes on with a new record
// (or the cloud copy) and saves again.
void SetAsideUnreadable(const std::string& error) {
  const std::string file = Lumora::StorageEx::FileNameOf(ProfileSteps::kStorageKey);
  const std::string kept = Lumora::StorageEx::MoveAsideUnreadable(file);
  Engine::Log::Error(
      "[Profile] The stored profile can't be read (" + error + "). " +
      (kept.empty() ? std::string("It could not be moved aside") : "It was kept as " + kept) +
      "; a new profile is started.");
  detail::ProfileSetOldSaveUnreadable();
}
}  // namespace

void ProfileSteps::Register() {
  Loader::AddPostloadAction(kSignInOrder, [] { return SignIn(); });
  Loader::AddPostloadAction(kLoadOrder, [] { return LoadStep(); });
  Loader::AddPostloadAction(kCompleteOrder, [] { return Complete(); });
}

std::unique_ptr<Profile::Database> ProfileSteps::Parse(const std::string& text,
                                                       std::string* error) {
  if (text.empty()) return nullptr;
  Engine::JsonResult parsed = Engine::Json::Parse(text);
  if (!parsed.Ok()) {
    if (error) *error = parsed.error;
    return nullptr;
  }
  auto record = Profile::GetDataType().make();
  try {
    record->ReadJson(parsed.value);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  return record;
}

std::unique_ptr<Profile::Database> ProfileSteps::ReadLocal(std::string* error) {
  auto bytes = Lumora::StorageEx::LoadData(Lumora::StorageEx::FileNameOf(kStorageKey));
  if (!bytes || bytes->empty()) return nullptr;
  Lumora::Core::DecryptInPlace(*bytes);
  std::string parseError;
  auto record = Parse(std::string(bytes->begin(), bytes->end()), &parseError);
  if (!record && error) *error = parseError.empty() ? "empty record" : parseError;
  return record;
}

Engine::Task<bool> ProfileSteps::Load() {
  std::string error;
  auto local = ReadLocal(&error);
  if (!error.empty()) SetAsideUnreadable(error);
  if (local) detail::ProfileData() = std::move(local);
  LoadedState() = {detail::ProfileData()->sessions.Value(),
                   detail::ProfileData()->saveCount.Value(), false};

  auto serializer = detail::ProfileSerializer();
  if (!serializer) co_return true;
  Engine::Log::Info("[Profile] Loading profile from morvel...");
  auto flag = std::make_shared<Waiting>();
  const double start = Engine::Time::TimeSinceStart();
  // The second run on a device (one stored session) waits longer: a reinstall restores there.
  const double wait = Profile::IsFirstSession() ? kCloudWaitSecondSession : kCloudWaitSeconds;
  try {
    serializer->Load([flag](const std::string& text) {
      const bool late = !flag->waiting;
      flag->waiting = false;
      ApplyCloudText(text, late);
    });
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Profile] Cloud load failed: ") + e.what());
    flag->waiting = false;
  }
  while (flag->waiting && Engine::Time::TimeSinceStart() - start < wait)
    co_await Engine::WaitSeconds(0.1);
  // From here on an answer is late.
  flag->waiting = false;
  LoadedState() = {detail::ProfileData()->sessions.Value(),
                   detail::ProfileData()->saveCount.Value(), false};
  co_return true;
}

Engine::Task<bool> ProfileSteps::SignIn() {
  auto serializer = detail::ProfileSerializer();
  if (!serializer) {
    co_await Engine::WaitSeconds(0.001);
    co_return true;
  }
  Analytics::Design::NewUniqueEvent("app_loading_signin");
  auto flag = std::make_shared<Waiting>();
  const double start = Engine::Time::TimeSinceStart();
  try {
    serializer->SignIn([flag](bool) { flag->waiting = false; });
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Profile] Cloud sign-in failed: ") + e.what());
    flag->waiting = false;
  }
  while (flag->waiting && Engine::Time::TimeSinceStart() - start < kSignInWaitSeconds)
    co_await Engine::WaitSeconds(0.1);
  co_return true;
}

Engine::Task<bool> ProfileSteps::LoadStep() {
  Analytics::Design::NewUniqueEvent("app_loading_profile");
  Engine::Log::Info("[Profile] Loading player profile");
  // Saves cut short by a kill leave their temporary files behind.
  Lumora::StorageEx::RemoveLeftoverTemporaryFiles();
  Engine::Task<bool> load = Load();
  const bool loaded = co_await load;
  if (!loaded) co_return false;
  auto& data = *detail::ProfileData();
  data.sessions = data.sessions.Value() + 1;
  LoadedState().stepDone = true;
  Engine::Log::Info("[Profile] Loaded player profile. session: " + data.sessions.ToString());
  ProfileKeeper::Create();
  // The counted session is saved at once: a kill before the first change must not lose it.
  Profile::MarkChanged();
  if (Profile::OldSaveUnreadable() && !Profile::OnOldSaveUnreadable().Empty())
    Profile::OnOldSaveUnreadable().Invoke();
  co_return true;
}

Engine::Task<bool> ProfileSteps::Complete() {
  Analytics::Design::NewUniqueEvent("app_loading_completed");
  if (Profile::IsFirstSession()) {
    if (!Profile::OnFirstSession().Empty()) Profile::OnFirstSession().Invoke();
    Engine::Log::Info("[Profile] Invoked first session");
  }
  // What changes the record from here on is the player's own progress.
  detail::ProfileTrackProgress(true);
  co_await Engine::WaitSeconds(0.001);
  co_return true;
}

}  // namespace Infrastructure
