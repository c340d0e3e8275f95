/*
 * Drives the simulated Android device through Java bridge calls and then reads the effects back
 * from AndroidDevice. A case installs a phone, looks up Java classes by name, calls their members
 * and checks the recorded vibrations, intents or notification channels. Install has to come before
 * the bridge calls, and a second Install replaces the phone's settings within a case. Arguments
 * the device refuses surface as a JavaException.
 */
#include "engine/bridge/JavaClass.h"
#include "sim/android/AndroidDevice.h"
#include "tests/sim/SimFixture.h"

using Engine::JavaClass;
using Engine::JavaObject;
using Sim::AndroidDevice;

namespace {

class AndroidDeviceTest : public SimFixture {};

TEST_F(AndroidDeviceTest, VibratorWithAndWithoutAmplitudeControl) {
  Install();
  EXPECT_EQ(JavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT"), 33);
  JavaObject vibrator =
      Engine::Bridge::CurrentActivity().Call<JavaObject>("getSystemService", "vibrator");
  ASSERT_TRUE(vibrator);
  EXPECT_TRUE(vibrator.Call<bool>("hasVibrator"));
  EXPECT_TRUE(vibrator.Call<bool>("hasAmplitudeControl"));
  // The duration is an int64_t because the Java parameter is a long; the bridge tells methods
  // apart by argument type.
  JavaObject effect = JavaClass("android.os.VibrationEffect")
                          .CallStatic<JavaObject>("createOneShot", int64_t{50}, 255);
  vibrator.Call("vibrate", effect);
  vibrator.Call("vibrate", int64_t{40});
  // Amplitudes end at 255, so 300 is refused when the effect is created and nothing is added to
  // the two recorded vibrations.
  EXPECT_THROW(
      JavaClass("android.os.VibrationEffect").CallStatic("createOneShot", int64_t{50}, 300),
      Engine::JavaException);
  ASSERT_EQ(AndroidDevice::Get().vibrations.size(), 2u);
  EXPECT_EQ(AndroidDevice::Get().vibrations[0].amplitude, 255);
  // A vibration given only as a duration carries no amplitude, which is recorded as -1.
  EXPECT_EQ(AndroidDevice::Get().vibrations[1].amplitude, -1);

  Sim::SimSettings old;
  // VibrationEffect came with API level 26, so at 25 looking up the class already throws. The
  // vibrator service is still returned and reports the lack of hardware itself.
  old.device.sdkInt = 25;
  old.device.hasVibrator = false;
  Install(old);
  EXPECT_THROW(JavaClass("android.os.VibrationEffect"), Engine::JavaException);
  vibrator = Engine::Bridge::CurrentActivity().Call<JavaObject>("getSystemService", "vibrator");
  EXPECT_FALSE(vibrator.Call<bool>("hasVibrator"));
}

TEST_F(AndroidDeviceTest, ViewIntentReachesTheActivity) {
  Install();
  JavaClass intentClass("android.content.Intent");
  JavaObject uri = JavaClass("android.net.Uri")
                       .CallStatic<JavaObject>("parse", "market://details?id=com.zel.game");
  JavaObject intent = JavaObject::New("android.content.Intent",
                                      intentClass.GetStatic<std::string>("ACTION_VIEW"), uri);
  // The Java method returns the intent, so the call names an object as its result type even though
  // the result is dropped.
  intent.Call<JavaObject>("setPackage", "com.android.vending");
  Engine::Bridge::CurrentActivity().Call("startActivity", intent);
  ASSERT_EQ(AndroidDevice::Get().started.size(), 1u);
  const auto& started = AndroidDevice::Get().started[0];
  EXPECT_EQ(started.action, "android.intent.action.VIEW");
  EXPECT_EQ(started.data, "market://details?id=com.zel.game");
  EXPECT_EQ(started.package, "com.android.vending");
  // An empty JavaObject plays the part of a Java null.
  EXPECT_THROW(Engine::Bridge::CurrentActivity().Call("startActivity", JavaObject()),
               Engine::JavaException);
  EXPECT_FALSE(Engine::Bridge::CurrentActivity().Call<std::string>("getPackageName").empty());
}

TEST_F(AndroidDeviceTest, NotificationsNeedTheirChannelAndCancelAll) {
  Install();
  JavaClass notes(AndroidDevice::kNotificationsClass);
  EXPECT_THROW(notes.CallStatic("post", "com.zel.game", "t", "m", "app_icon", int64_t{1000}),
               Engine::JavaException);
  notes.CallStatic("registerChannel", "com.zel.game", "Zel", "Generic notifications", 4, false,
                   false, false, false, 0);
  int id = notes.CallStatic<int>("post", "com.zel.game", "Come back", "Gems wait", "app_icon",
                                 int64_t{1000});
  // The refused post above used up no id, so the first accepted one gets 1.
  EXPECT_EQ(id, 1);
  EXPECT_EQ(notes.CallStatic<int>("pendingCount"), 1);
  notes.CallStatic("cancelAll");
  EXPECT_EQ(notes.CallStatic<int>("pendingCount"), 0);
  // Cancelling drops the pending notifications but leaves the registered channel in place.
  ASSERT_EQ(AndroidDevice::Get().channels.size(), 1u);
  EXPECT_EQ(AndroidDevice::Get().channels[0].importance, 4);

  auto calls = Lines("calls.jsonl");
  ASSERT_FALSE(calls.empty());
  // Reading the device's fields directly is not a bridge call, so the last logged call is the
  // count taken before them.
  EXPECT_EQ(calls.back()["member"], "pendingCount");
}

}  // namespace
