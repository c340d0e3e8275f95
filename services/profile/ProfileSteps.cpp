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
}  // namespace detail

namespace {
// Flags polled by the waits; shared with callbacks that may come after the wait gave up.
struct Waiting {
  bool waiting = true;
};

void ApplyCloudText(const std::string& text) {
  std::string error;
  auto cloud = ProfileSteps::Parse(text, &error);
  if (!error.empty()) Engine::Log::Error("[Profile] Cloud profile is not a valid record: " + error);
  // The copy that has seen more sessions wins; the cloud wins a tie.
  if (cloud && cloud->sessions.Value() >= detail::ProfileData()->sessions.Value())
    detail::ProfileData() = std::move(cloud);
  Engine::Log::Info("[Profile] Loaded profile from morvel");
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
  if (!error.empty()) {
    Engine::Log::Error("[Profile] Stored profile is damaged: " + error);
    co_return false;
  }
  if (local) detail::ProfileData() = std::move(local);

  auto serializer = detail::ProfileSerializer();
  if (!serializer) co_return true;
  Engine::Log::Info("[Profile] Loading profile from morvel...");
  auto flag = std::make_shared<Waiting>();
  const double start = Engine::Time::TimeSinceStart();
  // The second run on a device (one stored session) waits longer: a reinstall restores there.
  const double wait = Profile::IsFirstSession() ? kCloudWaitSecondSession : kCloudWaitSeconds;
  try {
    serializer->Load([flag](const std::string& text) {
      flag->waiting = false;
      ApplyCloudText(text);
    });
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Profile] Cloud load failed: ") + e.what());
    flag->waiting = false;
  }
  while (flag->waiting && Engine::Time::TimeSinceStart() - start < wait)
    co_await Engine::WaitSeconds(0.1);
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
  Engine::Task<bool> load = Load();
  const bool loaded = co_await load;
  if (!loaded) co_return false;
  auto& data = *detail::ProfileData();
  data.sessions = data.sessions.Value() + 1;
  Engine::Log::Info("[Profile] Loaded player profile. session: " + data.sessions.ToString());
  ProfileKeeper::Create();
  co_return true;
}

Engine::Task<bool> ProfileSteps::Complete() {
  Analytics::Design::NewUniqueEvent("app_loading_completed");
  if (Profile::IsFirstSession()) {
    if (!Profile::OnFirstSession().Empty()) Profile::OnFirstSession().Invoke();
    Engine::Log::Info("[Profile] Invoked first session");
  }
  co_await Engine::WaitSeconds(0.001);
  co_return true;
}

}  // namespace Infrastructure
