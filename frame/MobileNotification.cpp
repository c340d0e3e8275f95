/*
 * Plans local reminders when the application pauses or quits and withdraws them when it starts or
 * resumes. The hidden object receives the life-cycle calls; Schedule raises
 * OnScheduleNotification, whose subscribers are expected to call SendNotification, which posts
 * through the Java notification class. The static localPushScheduled flag allows one planning
 * round per pause, and a resume or the process reset clears it. The notification calls and the
 * rating intent go through Guarded, so a std::exception there ends as a warning in the log.
 * SocialAndSharing builds its store links from the application identifier.
 */
#include "frame/MobileNotification.h"

#include <exception>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/JavaClass.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "frame/DeviceClock.h"
#include "frame/console/ConsoleAttribute.h"

namespace Lumora {

bool MobileNotification::localPushScheduled = false;
Engine::Event<> MobileNotification::OnScheduleNotification;
Engine::Ref<MobileNotification> MobileNotification::instance;

namespace {
// The phone's local-notification service as the engine's player publishes it.
constexpr const char* kNotifications = "com.zel.notifications.LocalNotifications";

template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Notifications: ") + what + " failed: " + e.what());
  }
}
}  // namespace

void MobileNotification::Initialize() {
  if (instance) return;
  Engine::SceneObject* o = Engine::SceneObject::Create("MobileNotification");
  o->SetHidden(true);
  o->SetKeepAcrossLoads(true);
  o->AddComponent<MobileNotification>();
}

void MobileNotification::OnCreate() {
  if (!instance) instance = this;
}

void MobileNotification::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void MobileNotification::CancelAll() {
  Guarded("cancelling", [] { Engine::JavaClass(kNotifications).CallStatic("cancelAll"); });
}

// Reminders posted by an earlier run may still be pending, so they are withdrawn first. Newer
// Android shows a notification only through a registered channel.
void MobileNotification::OnStart() {
  CancelAll();
  Guarded("registering the channel", [] {
    Engine::JavaClass(kNotifications)
        .CallStatic("registerChannel", Engine::Application::Identifier(),
                    Engine::Application::ProductName(), std::string("Generic notifications"), 4,
                    false, false, false, false, 0);
  });
}

void MobileNotification::OnApplicationPause(bool paused) {
  if (paused) {
    Schedule();
  } else {
    CancelAll();
    localPushScheduled = false;
  }
}

// A quit that follows a pause finds the flag set and plans nothing more; a quit without one plans
// here.
void MobileNotification::OnApplicationQuit() {
  Schedule();
}

void MobileNotification::Schedule() {
  if (localPushScheduled) return;
  // Set before the event, so a subscriber that leads back here cannot start a second round.
  localPushScheduled = true;
  OnScheduleNotification.Invoke();
}

void MobileNotification::SendNotification(float delaySeconds, const std::string& text,
                                          const std::string& largIcon) {
  if (text.empty()) return;
  // "Sale|Come back|x" gives the title "Sale" and the message "Come back"; everything from a
  // second bar on is dropped. Text without a bar, or with either part empty, posts nothing.
  size_t bar = text.find('|');
  if (bar == std::string::npos) return;
  size_t next = text.find('|', bar + 1);
  std::string title = text.substr(0, bar);
  std::string message =
      text.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
  if (title.empty() || message.empty()) return;
  SendNotification(delaySeconds, title, message, largIcon);
}

void MobileNotification::SendNotification(float delaySeconds, const std::string& title,
                                          const std::string& message, const std::string& largIcon) {
  // Shorter delays are dropped without a log line; exactly 10 seconds passes.
  if (delaySeconds < minDelay) return;
  // An absolute time in milliseconds: a delay of 12.5 at clock second 1000 gives 1000000 + 12500 =
  // 1012500. Today's Unix time in milliseconds needs the 64-bit type.
  const int64_t fireMillis =
      DeviceClock::UnixSeconds() * 1000 + static_cast<int64_t>(delaySeconds * 1000.0);
  Guarded("posting", [&] {
    Engine::JavaClass(kNotifications)
        .CallStatic<int>("post", Engine::Application::Identifier(), title, message, largIcon,
                         fireMillis);
  });
}

ZEL_CONSOLE_COMMAND(MobileNotification::TestNotif, "game", "notif",
                    "(delayInSeconds) : Test local notification system");

void MobileNotification::TestNotif(float delayInSeconds) {
  if (delayInSeconds >= minDelay) {
    // The text form needs a title and a message around the bar, or nothing is posted.
    SendNotification(delayInSeconds, std::string("Test|This is a test!"),
                     std::string(kDefaultIcon));
  } else {
    Engine::Log::Info("Delay must be greater that " + std::to_string(static_cast<int>(minDelay)) +
                      " !");
  }
}

std::string SocialAndSharing::StorePageUrl() {
  return "https://play.google.com/store/apps/details?id=" + Engine::Application::Identifier();
}

std::string SocialAndSharing::MarketUri() {
  return "market://details?id=" + Engine::Application::Identifier();
}

void SocialAndSharing::OpenPage() {
  Engine::Application::OpenURL(StorePageUrl());
}

void SocialAndSharing::RateUs() {
  Guarded("opening the store", [] {
    Engine::JavaClass intentClass("android.content.Intent");
    auto action = intentClass.GetStatic<std::string>("ACTION_VIEW");
    auto uri =
        Engine::JavaClass("android.net.Uri").CallStatic<Engine::JavaObject>("parse", MarketUri());
    auto intent = Engine::JavaObject::New("android.content.Intent", action, uri);
    // Limits the intent to the Play Store package, so no other app that handles market links can
    // take it. setPackage returns the intent, hence the typed call.
    intent.Call<Engine::JavaObject>("setPackage", std::string("com.android.vending"));
    Engine::Bridge::CurrentActivity().Call("startActivity", intent);
  });
}

namespace {
// A pause or quit marks the notifications as scheduled.
void ResetNotifications() {
  // The flag is static and outlives the object; left set, it would make the next run's Schedule
  // return without planning.
  MobileNotification::localPushScheduled = false;
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Frame,
                                  Engine::ProcessReset::Depth::Process, "notifications",
                                  ResetNotifications);
}  // namespace

}  // namespace Lumora
