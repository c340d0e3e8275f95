#include "ServicesFixture.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "engine/core/SceneObject.h"
#include "frame/StorageEx.h"
#include "services/profile/ProfileDatabase.h"
#include "services/profile/ProfileKeeper.h"
#include "services/profile/ProfileSteps.h"

using namespace Infrastructure;
using namespace ServicesTest;

namespace {
class ProfilePersistenceTest : public ServicesFixture {
 protected:
  // A record text with the given sessions, gems and save count, as the cloud would hold it.
  static std::string Record(int sessions, int gems, int saveCount = 0) {
    Profile::Uninstall();
    Profile::SetSessions(sessions);
    Profile::EarnGems(gems, "t", "t");
    Profile::Data().saveCount = saveCount;
    std::string text = Profile::ToJson();
    Profile::Uninstall();
    return text;
  }
  // One previous run that ended with this many sessions and gems stored locally (after
  // saveCount saves).
  void StoreLocal(int sessions, int gems, int saveCount = 1) {
    Profile::SetSessions(sessions);
    Profile::EarnGems(gems, "t", "t");
    Profile::Data().saveCount = saveCount - 1;
    Profile::Save();
    NewProcess();
  }
  // The keeper's end-of-frame save, on disk.
  void EndFrame() {
    Engine::EngineLoop::Get().RunFrames(1);
    Profile::Flush();
  }
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dataDir))
      names.push_back(e.path().filename().string());
    return names;
  }
  std::filesystem::path LocalFile() const {
    return dataDir / Lumora::StorageEx::FileNameOf(ProfileSteps::kStorageKey);
  }
  double Seconds(Engine::Task<bool> task, bool* result = nullptr) {
    const double start = Engine::Time::TimeSinceStart();
    const bool r = Run(std::move(task));
    if (result) *result = r;
    return Engine::Time::TimeSinceStart() - start;
  }
};
}  // namespace

TEST_F(ProfilePersistenceTest, SessionsCountAcrossRunsAndTheFirstSessionIsAnnounced) {
  int firstSessions = 0;
  Profile::OnFirstSession().Add([&] { ++firstSessions; });
  EXPECT_TRUE(Run(ProfileSteps::SignIn()));
  EXPECT_TRUE(Run(ProfileSteps::LoadStep()));
  EXPECT_TRUE(Logged("[Profile] Loaded player profile. session: 1"));
  EXPECT_TRUE(Profile::IsFirstSession());
  Engine::SceneObject* keeper = Engine::SceneObject::Find("Profile");
  ASSERT_NE(keeper, nullptr);
  EXPECT_TRUE(keeper->Hidden());
  EXPECT_TRUE(keeper->KeepAcrossLoads());
  EXPECT_NE(keeper->GetComponent<ProfileKeeper>(), nullptr);
  EXPECT_TRUE(Run(ProfileSteps::Complete()));
  EXPECT_EQ(firstSessions, 1);
  EXPECT_TRUE(Logged("[Profile] Invoked first session"));

  Profile::EarnGems(11, "win", "level");
  Engine::EngineLoop::Get().Quit();  // the keeper saves
  EXPECT_TRUE(std::filesystem::exists(LocalFile()));

  NewProcess();
  logs.clear();
  int again = 0;
  Profile::OnFirstSession().Add([&] { ++again; });
  EXPECT_TRUE(Run(ProfileSteps::LoadStep()));
  EXPECT_TRUE(Logged("[Profile] Loaded player profile. session: 2"));
  EXPECT_EQ(Profile::Gems(), 11);
  EXPECT_TRUE(Run(ProfileSteps::Complete()));
  EXPECT_EQ(again, 0);
}

TEST_F(ProfilePersistenceTest, PauseWritesBothCopiesWithTheSameText) {
  auto cloud = std::make_shared<FakeSerializer>();
  Profile::SetSerializer(cloud);
  EXPECT_TRUE(Logged("[Profile] Initialized with serializer: Profile.ISerializer"));
  EXPECT_TRUE(Run(ProfileSteps::LoadStep()));
  Profile::SetString("k", "v");
  Engine::EngineLoop::Get().Pause(true);
  Engine::EngineLoop::Get().RunFrames(1);
  ASSERT_EQ(cloud->saves.size(), 1u);
  EXPECT_EQ(cloud->saves[0], Profile::ToJson());
  EXPECT_TRUE(Logged("[Profile] Saved player profile in serializer:True"));
  std::string error;
  auto local = ProfileSteps::ReadLocal(&error);
  ASSERT_TRUE(local) << error;
  EXPECT_EQ(local->values.at(0).v, "v");
  // The local file is scrambled: the text is not in it.
  std::ifstream in(LocalFile(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.find("sessions"), std::string::npos);
  // Resuming saves nothing.
  Engine::EngineLoop::Get().Pause(false);
  Engine::EngineLoop::Get().RunFrames(1);
  EXPECT_EQ(cloud->saves.size(), 1u);
}

// Sessions first, then the save counter: the newer copy wins; only a full tie (records written
// before the counter existed) still goes to the cloud.
TEST_F(ProfilePersistenceTest, TheNewerCopyWinsBySessionsThenSaves) {
  struct Case {
    const char* what;
    int localSessions;  // -1: nothing stored
    int localSaves;
    int cloudSessions;  // -1: empty cloud text
    int cloudSaves;
    int expectedGems;
    int expectedSessions;
  };
  const Case cases[] = {
      {"same sessions, local saved later", 7, 5, 7, 3, 100, 8},
      {"same sessions, cloud saved later", 7, 3, 7, 5, 200, 8},
      {"full tie: cloud, as before", 7, 0, 7, 0, 200, 8},
      {"local ahead", 7, 1, 6, 9, 100, 8},
      {"cloud ahead", 7, 9, 9, 1, 200, 10},
      {"fresh install takes any cloud copy", -1, 0, 0, 0, 200, 1},
      {"empty cloud text", 7, 1, -1, 0, 100, 8},
  };
  for (const Case& c : cases) {
    NewProcess();
    std::filesystem::remove(LocalFile());
    if (c.localSessions >= 0) StoreLocal(c.localSessions, 100, c.localSaves);
    auto cloud = std::make_shared<FakeSerializer>();
    cloud->stored = c.cloudSessions >= 0 ? Record(c.cloudSessions, 200, c.cloudSaves) : "";
    Profile::SetSerializer(cloud);
    EXPECT_TRUE(Run(ProfileSteps::LoadStep())) << c.what;
    EXPECT_EQ(Profile::Gems(), c.expectedGems) << c.what;
    EXPECT_EQ(Profile::Sessions(), c.expectedSessions) << c.what;
  }
}

TEST_F(ProfilePersistenceTest, CloudWaitIsFiveSecondsOrTenInTheSecondSession) {
  const std::string late = Record(2, 300);
  auto cloud = std::make_shared<FakeSerializer>();
  cloud->answerLoad = false;
  Profile::SetSerializer(cloud);
  EXPECT_NEAR(Seconds(ProfileSteps::LoadStep()), 5.0, 0.15);
  EXPECT_EQ(Profile::Sessions(), 1);
  Profile::Save();

  NewProcess();
  Profile::SetSerializer(cloud);
  EXPECT_NEAR(Seconds(ProfileSteps::LoadStep()), 10.0, 0.15);
  EXPECT_EQ(Profile::Sessions(), 2);

  // A late answer that is strictly newer, before any play: it takes over, this session on top.
  ASSERT_TRUE(cloud->pendingLoad);
  cloud->pendingLoad(late);
  EXPECT_EQ(Profile::Gems(), 300);
  EXPECT_EQ(Profile::Sessions(), 3);
  EXPECT_TRUE(Logged("[Profile] Loaded profile from morvel"));
}

// A cloud answer after the loader stopped waiting must not throw away this session.
TEST_F(ProfilePersistenceTest, ALateCloudAnswerNeverReplacesPlayOrAnEqualCopy) {
  struct Case {
    const char* what;
    int cloudSessions;
    int cloudSaves;
    bool played;
    bool replaced;
  };
  const Case cases[] = {
      {"tie with the stored copy", 4, 1, false, false},
      {"older", 3, 9, false, false},
      {"newer but the player has played", 6, 1, true, false},
      {"same sessions, more saves, nothing played", 4, 2, false, true},
  };
  for (const Case& c : cases) {
    NewProcess();
    std::filesystem::remove(LocalFile());
    StoreLocal(4, 100, 1);
    const std::string late = Record(c.cloudSessions, 900, c.cloudSaves);
    auto cloud = std::make_shared<FakeSerializer>();
    cloud->answerLoad = false;
    Profile::SetSerializer(cloud);
    ASSERT_TRUE(Run(ProfileSteps::LoadStep())) << c.what;
    ASSERT_TRUE(Run(ProfileSteps::Complete())) << c.what;
    EXPECT_EQ(Profile::Sessions(), 5);
    if (c.played) Profile::EarnGems(50, "win", "level");
    EndFrame();
    ASSERT_TRUE(cloud->pendingLoad) << c.what;
    cloud->pendingLoad(late);
    EXPECT_EQ(Profile::Gems(), c.replaced ? 900 : (c.played ? 150 : 100)) << c.what;
    EXPECT_EQ(Profile::Sessions(), c.replaced ? c.cloudSessions + 1 : 5) << c.what;
    // Whatever is in use is what the next save writes, to both copies.
    EndFrame();
    Profile::Save();
    EXPECT_EQ(cloud->saves.back(), Profile::ToJson()) << c.what;
    if (!c.replaced) {
      EXPECT_TRUE(Logged("A late cloud profile was not applied")) << c.what;
    }
  }
}

TEST_F(ProfilePersistenceTest, SignInWaitsUpToAMinute) {
  EXPECT_LT(Seconds(ProfileSteps::SignIn()), 0.05);  // no serializer
  auto cloud = std::make_shared<FakeSerializer>();
  Profile::SetSerializer(cloud);
  EXPECT_LT(Seconds(ProfileSteps::SignIn()), 0.05);
  EXPECT_EQ(cloud->signIns, 1);
  cloud->answerSignIn = false;
  EXPECT_NEAR(Seconds(ProfileSteps::SignIn()), 60.0, 0.15);
}

// An unreadable local copy is kept aside, the cloud is asked, and the session goes on saving.
TEST_F(ProfilePersistenceTest, AnUnreadableLocalCopyIsKeptAsideAndPlayGoesOnSaving) {
  const std::pair<const char*, std::string> damages[] = {
      {"not JSON", "\x01\x02\x03 not a record"},
      {"a field of the wrong type", R"({"sessions":4,"instagram":"yes"})"},
      {"a number out of range", R"({"sessions":4,"items":[{"sku":"a","time":1e300}]})"},
  };
  for (const auto& [what, text] : damages) {
    NewProcess();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    Lumora::StorageEx::SaveData(Lumora::StorageEx::FileNameOf(ProfileSteps::kStorageKey),
                                Lumora::Core::Encrypt(bytes));
    auto cloud = std::make_shared<FakeSerializer>();
    cloud->stored = Record(2, 70);
    Profile::SetSerializer(cloud);
    int told = 0;
    Profile::OnOldSaveUnreadable().Add([&] { ++told; });
    logs.clear();
    ASSERT_TRUE(Run(ProfileSteps::LoadStep())) << what;
    EXPECT_TRUE(Logged("E [Profile] The stored profile can't be read")) << what;
    EXPECT_EQ(told, 1) << what;
    EXPECT_TRUE(Profile::OldSaveUnreadable()) << what;
    // The cloud copy was taken and the session counted; the keeper exists.
    EXPECT_EQ(Profile::Gems(), 70) << what;
    EXPECT_EQ(Profile::Sessions(), 3) << what;
    EXPECT_NE(Engine::SceneObject::Find("Profile"), nullptr) << what;
    // The old bytes are kept under a name that says what they are.
    std::string kept;
    for (auto& name : DataFiles())
      if (name.find(".unreadable-") != std::string::npos) kept = name;
    ASSERT_FALSE(kept.empty()) << what;
    EXPECT_EQ(kept.rfind(Lumora::StorageEx::FileNameOf(ProfileSteps::kStorageKey), 0), 0u);
    EXPECT_EQ(Lumora::Core::Decrypt(*Lumora::StorageEx::LoadData(kept)), bytes) << what;
    // New progress lands in a new local copy, which the next run reads.
    Profile::EarnGems(5, "win", "level");
    EndFrame();
    NewProcess();
    ASSERT_TRUE(Run(ProfileSteps::LoadStep())) << what;
    EXPECT_EQ(Profile::Gems(), 75) << what;
    EXPECT_FALSE(Profile::OldSaveUnreadable()) << what;
  }
}

// Progress reaches the disk by the end of the frame it happened in, with no pause or quit (a
// kill loses nothing shown); files of saves cut short by a kill go at the next start.
TEST_F(ProfilePersistenceTest, EveryChangeIsOnDiskAfterItsFrameAndLeftoversGo) {
  ASSERT_TRUE(Run(ProfileSteps::LoadStep()));
  ASSERT_TRUE(Run(ProfileSteps::Complete()));
  EndFrame();
  std::string error;
  EXPECT_EQ(ProfileSteps::ReadLocal(&error)->sessions.Value(), 1);  // the session itself
  const int savesBefore = ProfileSteps::ReadLocal(&error)->saveCount.Value();
  struct Step {
    const char* what;
    std::function<void()> change;
    std::function<bool(const Profile::Database&)> stored;
  };
  const Step steps[] = {
      {"level", [] { Profile::SetLevel(2); }, [](auto& d) { return d.level.Value() == 2; }},
      {"earn", [] { Profile::EarnKeys(1, "win", "key"); },
       [](auto& d) { return d.keys.Value() == 1; }},
      {"spend", [] { Profile::SpendKeys(1, "land", "open"); },
       [](auto& d) { return d.keys.Value() == 0; }},
      {"unlock", [] { Profile::Items::Add("hero.3"); }, [](auto& d) { return !d.items.empty(); }},
      {"value", [] { Profile::SetInt("land.hint", 1); }, [](auto& d) { return !d.values.empty(); }},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_TRUE(Profile::Changed());
    EndFrame();
    EXPECT_FALSE(Profile::Changed());
    auto stored = ProfileSteps::ReadLocal(&error);
    ASSERT_TRUE(stored) << step.what << error;
    EXPECT_TRUE(step.stored(*stored)) << step.what;
  }
  // Several changes in one frame are one save.
  Profile::EarnGems(1, "a", "b");
  Profile::EarnGems(2, "a", "b");
  EndFrame();
  EXPECT_EQ(ProfileSteps::ReadLocal(&error)->saveCount.Value(),
            savesBefore + static_cast<int>(std::size(steps)) + 1);
  // No change, no save.
  EndFrame();
  EXPECT_EQ(ProfileSteps::ReadLocal(&error)->saveCount.Value(),
            savesBefore + static_cast<int>(std::size(steps)) + 1);

  const std::string name = Lumora::StorageEx::FileNameOf(ProfileSteps::kStorageKey);
  const std::string killed = "." + name + ".tmp99999999-4";
  const std::string ours = "." + name + ".tmp" + std::to_string(::getpid()) + "-1";
  for (auto& f : {killed, ours, std::string("notes.tmp1-1")}) std::ofstream(dataDir / f) << "x";
  NewProcess();
  ASSERT_TRUE(Run(ProfileSteps::LoadStep()));
  EXPECT_FALSE(std::filesystem::exists(dataDir / killed));
  EXPECT_TRUE(std::filesystem::exists(dataDir / "notes.tmp1-1"));
  EXPECT_EQ(Profile::Gems(), 3);
}

TEST_F(ProfilePersistenceTest, DamagedCloudTextKeepsTheLocalCopy) {
  StoreLocal(3, 40);
  auto cloud = std::make_shared<FakeSerializer>();
  cloud->stored = "{\"sessions\": ";
  Profile::SetSerializer(cloud);
  EXPECT_TRUE(Run(ProfileSteps::LoadStep()));
  EXPECT_EQ(Profile::Gems(), 40);
  EXPECT_EQ(Profile::Sessions(), 4);
  EXPECT_TRUE(Logged("E [Profile] Cloud profile is not a valid record"));
}

TEST_F(ProfilePersistenceTest, ResetWipesSettingsAndFilesAndSavesAFreshRecord) {
  auto cloud = std::make_shared<FakeSerializer>();
  Profile::SetSerializer(cloud);
  Profile::EarnGems(9, "a", "b");
  Engine::KeyValueStore::Main().SetInt("Some.Setting", 3);
  std::ofstream(dataDir / "other.lumora") << "x";
  Profile::Reset();
  EXPECT_TRUE(Engine::EngineLoop::Get().QuitRequested());
  EXPECT_FALSE(Engine::KeyValueStore::Main().HasKey("Some.Setting"));
  EXPECT_FALSE(std::filesystem::exists(dataDir / "other.lumora"));
  EXPECT_EQ(Profile::Gems(), 0);
  ASSERT_FALSE(cloud->saves.empty());
  EXPECT_EQ(cloud->saves.back(), Profile::ToJson());
  EXPECT_TRUE(std::filesystem::exists(LocalFile()));
}

// A full disk (files may not grow) or a read-only folder: the last copy that landed stays, the
// fault is logged once however many saves fail, and the first save after it clears lands.
TEST_F(ProfilePersistenceTest, ADiskFaultKeepsTheLastGoodCopyLogsOnceAndRetries) {
  ASSERT_TRUE(Run(ProfileSteps::LoadStep()));
  Profile::EarnGems(10, "win", "level");
  EndFrame();
  auto countFaults = [&] {
    int n = 0;
    for (auto& l : logs) n += l.rfind("E [Profile] Can't save the player profile: ", 0) == 0;
    return n;
  };
  // Writes past 16 bytes fail as on a full disk (also for root, unlike file modes).
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = old;
  tiny.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  for (int i = 0; i < 3; ++i) {
    Profile::EarnGems(1, "win", "level");
    EndFrame();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(countFaults(), 1);
  std::string error;
  EXPECT_EQ(ProfileSteps::ReadLocal(&error)->gems.Value(), 10);
  for (auto& name : DataFiles()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  EXPECT_EQ(Profile::Gems(), 13);  // the record in use is whole

  Profile::EarnGems(1, "win", "level");
  EndFrame();
  EXPECT_EQ(ProfileSteps::ReadLocal(&error)->gems.Value(), 14);
  EXPECT_TRUE(Logged("[Profile] Saving the player profile works again"));

  if (::geteuid() != 0) {  // root writes into read-only folders anyway
    ::chmod(dataDir.c_str(), 0500);
    Profile::EarnGems(1, "win", "level");
    EndFrame();
    ::chmod(dataDir.c_str(), 0700);
    EXPECT_EQ(countFaults(), 2);
    EXPECT_EQ(ProfileSteps::ReadLocal(&error)->gems.Value(), 14);
  }
}
