#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "frame/OnlineTimer.h"
#include "tests/frame/FrameTestSupport.h"

using Lumora::DeviceClock;
using Lumora::Online::Timer;

namespace {
class OnlineTimerTest : public FrameTest::Fixture {
 protected:
  void SetUp() override {
    FrameTest::Fixture::SetUp();
    Timer::data.clear();
    DeviceClock::Pin(1'700'000'000);
    Timer::Init();
    Engine::EngineLoop::Get().RunFrames(1);
  }
  void TearDown() override {
    DeviceClock::Pin(std::nullopt);
    Timer::data.clear();
    FrameTest::Fixture::TearDown();
  }
  // A restart of the application: the list comes back from the file.
  void Restart() {
    Timer::data.clear();
    Engine::EngineLoop::Get().Reset();
    Timer::Init();
    Engine::EngineLoop::Get().RunFrames(1);
  }
  static void Seconds(int s) { Engine::EngineLoop::Get().RunFrames(s * 60); }
};
}  // namespace

TEST_F(OnlineTimerTest, CountsDownOnTheDeviceClockAndKeepsItsFirstDuration) {
  ASSERT_TRUE(Timer::instance);
  EXPECT_TRUE(Engine::SceneObject::Find("Timer")->Hidden());
  EXPECT_FALSE(Timer::Exist(7));
  EXPECT_EQ(Timer::GetRemainSeconds(7, 300), 300);
  EXPECT_TRUE(Timer::Exist(7));
  Seconds(10);
  EXPECT_EQ(Timer::GetRemainSeconds(7, 999), 290);
  Timer::Set(7, 60);
  EXPECT_EQ(Timer::GetRemainSeconds(7, 0), 60);
  EXPECT_EQ(Timer::data.size(), 1u);
  Seconds(61);
  EXPECT_LT(Timer::GetRemainSeconds(7, 0), 0);
}

TEST_F(OnlineTimerTest, SurvivesRestartsAndFollowsAClockMovedBack) {
  Timer::Set(1, 3600);
  DeviceClock::Shift(1000);
  Restart();
  EXPECT_EQ(Timer::GetRemainSeconds(1, 0), 2600);
  // A clock put back makes the start lie in the future: more than the duration is left.
  DeviceClock::Shift(-2000);
  EXPECT_EQ(Timer::GetRemainSeconds(1, 0), 4600);

  // Removed but never saved: back after the next start.
  Timer::Remove(1);
  EXPECT_FALSE(Timer::Exist(1));
  Restart();
  EXPECT_TRUE(Timer::Exist(1));
  // A pause saves the list.
  Timer::Remove(1);
  Engine::EngineLoop::Get().Pause(true);
  Restart();
  EXPECT_FALSE(Timer::Exist(1));
}

TEST_F(OnlineTimerTest, CurrentSecondsCountFromYearOneInLocalTime) {
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  ::setenv("TZ", "XYZ-3", 1);  // three hours east of UTC
  ::tzset();
  DeviceClock::Pin(0);
  EXPECT_EQ(Timer::CurrentSeconds(), Timer::kUnixEpochSeconds + 3 * 3600);
  EXPECT_EQ(Timer::UnixTimeToLocalTime(0).ToString(), "1970-01-01 03:00:00");
  if (old)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST_F(OnlineTimerTest, OnTheVirtualClockTheCalendarMovesWithFrames) {
  DeviceClock::Pin(std::nullopt);
  const int64_t start = DeviceClock::UnixSeconds();  // pinned at once to the wall time
  Seconds(30);
  EXPECT_EQ(DeviceClock::UnixSeconds() - start, 30);
  Engine::EngineLoop::Get().Reset();  // a fresh engine clock does not move the calendar back
  EXPECT_EQ(DeviceClock::UnixSeconds() - start, 30);
}

TEST_F(OnlineTimerTest, AbsurdStoredTimesGiveAnswersInRange) {
  const int64_t now = Timer::CurrentSeconds();
  struct Case {
    int64_t start;
    float duration;
    int expected;
  };
  for (const Case& c :
       {Case{INT64_MIN, 60, INT_MIN}, Case{INT64_MAX, 60, INT_MAX},
        Case{now - 3'000'000'000LL, 60, INT_MIN}, Case{now + 3'000'000'000LL, 60, INT_MAX},
        Case{now, 1e30f, INT_MAX}, Case{now, -1e30f, INT_MIN}, Case{now, std::nanf(""), 0},
        Case{now - 100, 3600, 3500}}) {
    Timer::data = {{3, c.start, c.duration}};
    EXPECT_EQ(Timer::GetRemainSeconds(3, 10), c.expected) << c.start << " " << c.duration;
  }
}
