/*
 * These tests cover the scheduling of local notifications from the configured plan, observed
 * through the log because each scheduled text is written there. Each plan item takes its next text
 * in turn, using a counter kept in the key-value store. Scheduling is triggered directly or by
 * pausing the engine loop after SetUp.
 */
#include "ServicesFixture.h"

#include "services/push/LocalPush.h"

using namespace Infrastructure;
using namespace ServicesTest;

namespace {
class LocalPushTest : public ServicesFixture {
 protected:
  // Uninstalling comes before the base tear-down, while the fixture's services are still there.
  void TearDown() override {
    LocalPush::Uninstall();
    ServicesFixture::TearDown();
  }
  static Notifications::Item Item(int delay, std::vector<std::string> texts) {
    Notifications::Item item;
    item.delaySeconds = delay;
    item.texts = std::move(texts);
    return item;
  }
  // The texts scheduled since the last call, from the log.
  std::vector<std::string> Scheduled() {
    std::vector<std::string> out;
    const std::string prefix = "I [LocalPush] Scheduled notification delay ";
    for (auto& l : logs)
      if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
    // The whole log is cleared, not just the matched lines, so each call reports only what came
    // after the previous one.
    logs.clear();
    return out;
  }
};
}  // namespace

// Each item has its own counter, which is wrapped on use rather than when stored: the one-text
// item also reaches 2 after two rounds. An item without texts schedules nothing and gets no
// counter. After the restart, item 0 continues at 2 with C, then 3 wraps round to A.
TEST_F(LocalPushTest, ItemsRotateThroughTheirTextsAcrossRuns) {
  Config::Notifications().items = {Item(3600, {"A|a", "B|b", "C|c"}), Item(86400, {"X|x"}),
                                   Item(60, {})};
  LocalPush::ScheduleNotifications();
  EXPECT_EQ(Scheduled(), (std::vector<std::string>{"3600 > A|a", "86400 > X|x"}));
  LocalPush::ScheduleNotifications();
  EXPECT_EQ(Scheduled(), (std::vector<std::string>{"3600 > B|b", "86400 > X|x"}));

  // The counters live in the settings, by position.
  NewProcess();
  EXPECT_EQ(Engine::KeyValueStore::Main().GetInt("LocalPush.Notif.0.Index", -1), 2);
  EXPECT_EQ(Engine::KeyValueStore::Main().GetInt("LocalPush.Notif.1.Index", -1), 2);
  EXPECT_FALSE(Engine::KeyValueStore::Main().HasKey("LocalPush.Notif.2.Index"));
  Config::Notifications().items = {Item(3600, {"A|a", "B|b", "C|c"})};
  LocalPush::ScheduleNotifications();
  LocalPush::ScheduleNotifications();
  EXPECT_EQ(Scheduled(), (std::vector<std::string>{"3600 > C|c", "3600 > A|a"}));
}

// SetUp and resuming schedule nothing, so two pauses give exactly two texts. A frame is run after
// each change so that the loop can deal with it.
TEST_F(LocalPushTest, PausingSchedulesOncePerPause) {
  Config::Notifications().items = {Item(3600, {"A|a", "B|b"})};
  Lumora::MobileNotification::Initialize();
  LocalPush::SetUp();
  EXPECT_TRUE(Logged("[LocalPush] Initialized Notifications."));
  Engine::EngineLoop::Get().RunFrames(2);
  auto& loop = Engine::EngineLoop::Get();
  loop.Pause(true);
  loop.RunFrames(1);
  loop.Pause(false);
  loop.RunFrames(1);
  loop.Pause(true);
  loop.RunFrames(1);
  EXPECT_EQ(Scheduled(), (std::vector<std::string>{"3600 > A|a", "3600 > B|b"}));
}

// A remote plan is taken only if it parses and its switch is 1. The empty object in the last case
// still counts as an item, which makes 2.
TEST_F(LocalPushTest, RemotePlan) {
  struct Case {
    const char* what;
    std::string remote;
    size_t items;
  };
  const Case cases[] = {
      {"nothing remote", "", 1},
      {"too short", "{}", 1},
      {"switch at 0", R"({"notifications":0,"items":[]})", 1},
      {"not json", "{\"notifications\":1,", 1},
      {"a whole plan", R"({"notifications":1,"items":[{"delaySeconds":60,"texts":["T|m"]},{}]})",
       2},
  };
  for (const Case& c : cases) {
    NewProcess();
    auto analytics = std::make_shared<FakeAnalytics>();
    if (!c.remote.empty()) analytics->remote["notifications"] = c.remote;
    Analytics::Initialize(analytics);
    Config::Notifications().items = {Item(3600, {"A|a"})};
    LocalPush::SetUp();
    EXPECT_EQ(Config::Notifications().items.size(), c.items) << c.what;
    LocalPush::Uninstall();
    // Applied in memory only: the next start has the stored or shipped plan again.
    NewProcess();
    EXPECT_NE(Config::Notifications().notifications, 1) << c.what;
  }
}
