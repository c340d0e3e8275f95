#include "ServicesFixture.h"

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
  // A record text with the given sessions and gems, as the cloud would hold it.
  static std::string Record(int sessions, int gems) {
    Profile::Uninstall();
    Profile::SetSessions(sessions);
    Profile::EarnGems(gems, "t", "t");
    std::string text = Profile::ToJson();
    Profile::Uninstall();
    return text;
  }
  // One previous run that ended with this many sessions and gems stored locally.
  void StoreLocal(int sessions, int gems) {
    Profile::SetSessions(sessions);
    Profile::EarnGems(gems, "t", "t");
    Profile::Save();
    NewProcess();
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

TEST_F(ProfilePersistenceTest, TheCopyWithMoreSessionsWinsAndTheCloudWinsATie) {
  struct Case {
    const char* what;
    int localSessions;  // -1: nothing stored
    int cloudSessions;  // -1: empty cloud text
    int expectedGems;
    int expectedSessions;
  };
  const Case cases[] = {
      {"tie: cloud", 7, 7, 200, 8},        {"local ahead", 7, 6, 100, 8},
      {"cloud ahead", 7, 9, 200, 10},      {"fresh install takes any cloud copy", -1, 0, 200, 1},
      {"empty cloud text", 7, -1, 100, 8},
  };
  for (const Case& c : cases) {
    NewProcess();
    std::filesystem::remove(LocalFile());
    if (c.localSessions >= 0) StoreLocal(c.localSessions, 100);
    auto cloud = std::make_shared<FakeSerializer>();
    cloud->stored = c.cloudSessions >= 0 ? Record(c.cloudSessions, 200) : "";
    Profile::SetSerializer(cloud);
    EXPECT_TRUE(Run(ProfileSteps::LoadStep())) << c.what;
    EXPECT_EQ(Profile::Gems(), c.expectedGems) << c.what;
    EXPECT_EQ(Profile::Sessions(), c.expectedSessions) << c.what;
  }
}

TEST_F(ProfilePersistenceTest, CloudWaitIsFiveSecondsOrTenInTheSecondSession) {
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

  // A late answer is still applied by the same rule.
  ASSERT_TRUE(cloud->pendingLoad);
  cloud->pendingLoad(Record(2, 300));
  EXPECT_EQ(Profile::Gems(), 300);
  EXPECT_TRUE(Logged("[Profile] Loaded profile from morvel"));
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

TEST_F(ProfilePersistenceTest, ADamagedLocalCopyFailsTheStepAndIsNotOverwritten) {
  StoreLocal(4, 50);
  {
    std::fstream f(LocalFile(), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(0);  // the opening brace goes
    f.write("\x01\x02\x03", 3);
  }
  const auto damaged = std::filesystem::file_size(LocalFile());
  bool result = true;
  Seconds(ProfileSteps::LoadStep(), &result);
  EXPECT_FALSE(result);
  EXPECT_TRUE(Logged("E [Profile] Stored profile is damaged"));
  EXPECT_EQ(Profile::Sessions(), 0);
  EXPECT_EQ(Engine::SceneObject::Find("Profile"), nullptr);
  Engine::EngineLoop::Get().Quit();
  EXPECT_EQ(std::filesystem::file_size(LocalFile()), damaged);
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
