/*
 * Builds the Android classes the game reaches through the bridge: version, vibrator, activity,
 * intents, URIs, hash maps and notifications. Install registers them as tables of functions that
 * read settings_ and append to the device's records when called. A vibration, for example, goes
 * from currentActivity through getSystemService to the vibrator and ends in vibrations. A
 * notification needs a registered channel before it is posted, and PresentDue hands it to the
 * presenter once its time has come. Refused arguments surface as JavaException, with the Java
 * exception's name at the front of the text.
 */
#include "sim/android/AndroidDevice.h"

#include <chrono>

#include <algorithm>
#include <memory>

#include "engine/bridge/Bridge.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "sim/SimClass.h"
#include "sim/SimObject.h"
#include "sim/android/SimIntent.h"

namespace Sim {

using Engine::JavaArgs;
using Engine::JavaRef;
using Engine::JavaValue;
namespace Arg = Engine::JavaArg;

namespace {

constexpr const char* kActionView = "android.intent.action.VIEW";
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kActionChooser = "android.intent.action.CHOOSER";

// Carries length and amplitude from createOneShot to vibrate, which recognises the object by its
// C++ type and reads both fields directly.
class SimEffect : public Engine::JavaInstance {
 public:
  SimEffect(int64_t ms, int amplitude) : ms(ms), amplitude(amplitude) {}
  std::string ClassName() const override { return "android.os.VibrationEffect$OneShot"; }
  nlohmann::json Describe() const override { return {{"timing", ms}, {"amplitude", amplitude}}; }
  int64_t ms;
  int amplitude;
};

// Each call makes a separate map. The functions capture the shared entries and not the SimObject,
// which would otherwise own itself through its table and never be freed.
JavaRef MakeHashMap() {
  auto entries = std::make_shared<std::map<std::string, std::string>>();
  auto map = std::make_shared<SimObject>("java.util.HashMap");
  map->On("put",
          [entries](const JavaArgs& a) -> JavaValue {
            Arg::Expect(a, 2, "put");
            std::string key = Arg::String(a, 0, "put");
            auto it = entries->find(key);
            // Read before the entry is overwritten, because put returns the old value: put("a",
            // "1") gives an empty value, then put("a", "2") gives "1".
            JavaValue previous = it == entries->end() ? JavaValue() : JavaValue(it->second);
            (*entries)[key] = Arg::String(a, 1, "put");
            return previous;
          })
      .On("get",
          [entries](const JavaArgs& a) -> JavaValue {
            auto it = entries->find(Arg::String(a, 0, "get"));
            return it == entries->end() ? JavaValue() : JavaValue(it->second);
          })
      .On("containsKey",
          [entries](const JavaArgs& a) -> JavaValue {
            return entries->count(Arg::String(a, 0, "containsKey")) > 0;
          })
      .On("size",
          [entries](const JavaArgs&) -> JavaValue { return static_cast<int32_t>(entries->size()); })
      .On("clear",
          [entries](const JavaArgs&) -> JavaValue {
            entries->clear();
            return {};
          })
      .Describing([entries] { return nlohmann::json(*entries); });
  return map;
}

}  // namespace

AndroidDevice& AndroidDevice::Get() {
  static AndroidDevice d;
  return d;
}

// Shows each notification at most once, when its fire time is reached. It runs from post and has
// to be called again later for those with a future time.
void AndroidDevice::PresentDue() {
  // Nothing is marked as shown without a presenter, so due notifications stay available for one
  // that is set later.
  if (!toastPresenter) return;
  // A clockMillis function replaces the system clock; its values must be on the same scale as
  // fireTimeMillis, in milliseconds.
  const int64_t now = clockMillis ? clockMillis()
                                  : std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count();
  // Goes by index and reads the size each round, because the presenter can change the vector and
  // make iterators invalid.
  for (size_t i = 0; i < notifications.size(); ++i) {
    if (notifications[i].shown || notifications[i].fireTimeMillis > now) continue;
    // Marked before the presenter runs: if it posts, PresentDue is entered again and would
    // otherwise show this one a second time.
    notifications[i].shown = true;
    const Notification n = notifications[i];  // the presenter may post or cancel
    toastPresenter(n);
  }
}

// Forgets what was recorded but keeps the settings, the presenter and the clock. Channels go too,
// so they must be registered again before the next post.
void AndroidDevice::ResetRecords() {
  vibrations.clear();
  cancels = 0;
  channels.clear();
  notifications.clear();
  cancelAlls = 0;
  started.clear();
  nextNotification_ = 1;
}

// Can be called again with other settings: classes are registered anew and the one that depends on
// the SDK level is added or removed. The registered functions capture this, so the device must
// outlive their use.
void AndroidDevice::Install(const DeviceSettings& settings) {
  settings_ = settings;
  using Engine::Bridge;

  auto version = std::make_shared<SimClass>();
  // Read through settings_ at each access, not copied when the class is built.
  version->StaticField("SDK_INT", [this] { return JavaValue(settings_.sdkInt); });
  Bridge::RegisterClass("android.os.Build$VERSION", version);

  auto vibrator = std::make_shared<SimObject>("android.os.SystemVibrator");
  vibrator
      ->On("hasVibrator", [this](const JavaArgs&) -> JavaValue { return settings_.hasVibrator; })
      .On("hasAmplitudeControl",
          [this](const JavaArgs&) -> JavaValue {
            // All three must hold: with both flags true, an sdkInt of 25 still gives false and 26
            // gives true.
            return settings_.hasVibrator && settings_.hasAmplitudeControl && settings_.sdkInt >= 26;
          })
      .On("vibrate",
          [this](const JavaArgs& a) -> JavaValue {
            Arg::Expect(a, 1, "vibrate");
            // A phone without a vibrator accepts the call and records nothing.
            if (!settings_.hasVibrator) return {};
            // Handles both forms of vibrate: an effect object, or a plain length in milliseconds.
            // The plain form is recorded with amplitude -1, the value DEFAULT_AMPLITUDE has below,
            // so vibrate(40) is stored as 40 and -1.
            if (std::holds_alternative<JavaRef>(a[0])) {
              auto effect = std::dynamic_pointer_cast<SimEffect>(Arg::Object(a, 0, "vibrate"));
              // The cast gives null for an object of another class.
              if (!effect)
                throw Engine::JavaException(
                    "java.lang.IllegalArgumentException: vibrate needs a VibrationEffect");
              vibrations.push_back({effect->ms, effect->amplitude});
            } else {
              vibrations.push_back({Arg::Long(a, 0, "vibrate"), -1});
            }
            return {};
          })
      .On("cancel", [this](const JavaArgs&) -> JavaValue {
        ++cancels;
        return {};
      });

  auto activity = std::make_shared<SimObject>("com.zel.engine.GameActivity");
  activity
      ->On("getSystemService",
           [vibrator](const JavaArgs& a) -> JavaValue {
             std::string name = Arg::String(a, 0, "getSystemService");
             if (name == "vibrator") return JavaRef(vibrator);
             // Other service names get an empty value, so the caller has to handle a missing
             // service.
             return {};
           })
      .On("getPackageName",
          [](const JavaArgs&) -> JavaValue { return Engine::Application::Identifier(); })
      .On("startActivity", [this](const JavaArgs& a) -> JavaValue {
        auto intent = std::dynamic_pointer_cast<SimIntent>(Arg::Object(a, 0, "startActivity"));
        // Reached for null and also for an object that isn't a SimIntent.
        if (!intent)
          throw Engine::JavaException("java.lang.NullPointerException: startActivity(null)");
        if (intent->intent.action.empty())
          throw Engine::JavaException(
              "android.content.ActivityNotFoundException: no activity for an intent without "
              "action");
        // For a chooser the wrapped intent is recorded, so readers of started find what was to be
        // shared and not the chooser around it. The log line below describes the outer intent.
        started.push_back(intent->chooserTarget ? intent->chooserTarget->intent : intent->intent);
        Engine::Log::Info("[Sim] startActivity " + intent->Describe().dump());
        return {};
      });
  auto activityClass = std::make_shared<SimClass>();
  // The same activity object is handed out at each read, and with it the same vibrator, until the
  // next Install.
  activityClass->StaticField("currentActivity",
                             [activity] { return JavaValue(JavaRef(activity)); });
  Bridge::RegisterClass(Bridge::kActivityClass, activityClass);

  // VibrationEffect exists from API level 26, so on lower levels a lookup of the class must not
  // find it.
  if (settings_.sdkInt >= 26) {
    auto effect = std::make_shared<SimClass>();
    effect->StaticField("DEFAULT_AMPLITUDE", [] { return JavaValue(int32_t{-1}); })
        .Static("createOneShot", [](const JavaArgs& a) -> JavaValue {
          Arg::Expect(a, 2, "createOneShot");
          int64_t ms = Arg::Long(a, 0, "createOneShot");
          int amplitude = Arg::Int(a, 1, "createOneShot");
          if (ms <= 0)
            throw Engine::JavaException(
                "java.lang.IllegalArgumentException: timing must be positive");
          // Accepts -1 and 1 to 255; 0 is refused, as are 256 and -2.
          if (amplitude != -1 && (amplitude < 1 || amplitude > 255))
            throw Engine::JavaException(
                "java.lang.IllegalArgumentException: amplitude must either be DEFAULT_AMPLITUDE, "
                "or between 1 and 255 inclusive");
          return JavaRef(std::make_shared<SimEffect>(ms, amplitude));
        });
    Bridge::RegisterClass("android.os.VibrationEffect", effect);
  } else {
    // An earlier Install with a higher SDK level may have left the class registered.
    Bridge::UnregisterClass("android.os.VibrationEffect");
  }

  auto intentClass = std::make_shared<SimClass>();
  intentClass->StaticField("ACTION_VIEW", [] { return JavaValue(std::string(kActionView)); })
      .StaticField("ACTION_SEND", [] { return JavaValue(std::string(kActionSend)); })
      .StaticField("EXTRA_TEXT", [] { return JavaValue(std::string("android.intent.extra.TEXT")); })
      .StaticField("EXTRA_TITLE",
                   [] { return JavaValue(std::string("android.intent.extra.TITLE")); })
      .StaticField("EXTRA_SUBJECT",
                   [] { return JavaValue(std::string("android.intent.extra.SUBJECT")); })
      .Static("createChooser",
              [](const JavaArgs& a) -> JavaValue {
                auto target =
                    std::dynamic_pointer_cast<SimIntent>(Arg::Object(a, 0, "createChooser"));
                auto chooser = std::make_shared<SimIntent>();
                chooser->intent.action = kActionChooser;
                // The title is optional; without it the chooser carries no title extra.
                if (a.size() > 1)
                  chooser->intent.extras["android.intent.extra.TITLE"] =
                      Arg::String(a, 1, "createChooser");
                // Kept as a link to the target, which startActivity follows when it records the
                // launch.
                chooser->chooserTarget = target;
                return JavaRef(chooser);
              })
      .Ctor([](const JavaArgs& a) -> JavaRef {
        auto intent = std::make_shared<SimIntent>();
        // Both arguments are optional. An intent made without an action can get one later, but
        // startActivity refuses it while the action is empty.
        if (a.size() > 0) intent->intent.action = Arg::String(a, 0, "Intent");
        if (a.size() > 1) {
          auto uri = std::dynamic_pointer_cast<SimUri>(Arg::Object(a, 1, "Intent"));
          // A second argument that isn't a SimUri leaves the data unset.
          if (uri) intent->intent.data = uri->Text();
        }
        return intent;
      });
  Bridge::RegisterClass("android.content.Intent", intentClass);

  auto uriClass = std::make_shared<SimClass>();
  uriClass->Static("parse", [](const JavaArgs& a) -> JavaValue {
    Arg::Expect(a, 1, "parse");
    // Checked first so that null gives Java's own kind of exception.
    if (Arg::IsNull(a, 0)) throw Engine::JavaException("java.lang.NullPointerException: uriString");
    return JavaRef(std::make_shared<SimUri>(Arg::String(a, 0, "parse")));
  });
  Bridge::RegisterClass("android.net.Uri", uriClass);

  auto hashMap = std::make_shared<SimClass>();
  hashMap->Ctor([](const JavaArgs&) { return MakeHashMap(); });
  Bridge::RegisterClass("java.util.HashMap", hashMap);

  auto notes = std::make_shared<SimClass>();
  notes
      ->Static("registerChannel",
               [this](const JavaArgs& a) -> JavaValue {
                 const char* m = "registerChannel";
                 Channel c;
                 c.id = Arg::String(a, 0, m);
                 c.name = Arg::String(a, 1, m);
                 c.description = Arg::String(a, 2, m);
                 c.importance = Arg::Int(a, 3, m);
                 if (c.id.empty())
                   throw Engine::JavaException("java.lang.IllegalArgumentException: channel id");
                 // The first four arguments are required. Callers may stop after any later one,
                 // and the rest keep the defaults of Channel.
                 if (a.size() > 4) c.bypassDnd = Arg::Bool(a, 4, m);
                 if (a.size() > 5) c.showBadge = Arg::Bool(a, 5, m);
                 if (a.size() > 6) c.lights = Arg::Bool(a, 6, m);
                 if (a.size() > 7) c.vibration = Arg::Bool(a, 7, m);
                 if (a.size() > 8) c.lockScreenVisibility = Arg::Int(a, 8, m);
                 auto same = [&](const Channel& x) { return x.id == c.id; };
                 // Registering an id again replaces the old channel, so ids stay unique in the
                 // list; the new entry goes to the end.
                 channels.erase(std::remove_if(channels.begin(), channels.end(), same),
                                channels.end());
                 channels.push_back(c);
                 return {};
               })
      .Static("post",
              [this](const JavaArgs& a) -> JavaValue {
                const char* m = "post";
                Arg::Expect(a, 5, m);
                Notification n;
                n.channel = Arg::String(a, 0, m);
                n.title = Arg::String(a, 1, m);
                n.text = Arg::String(a, 2, m);
                n.largeIcon = Arg::String(a, 3, m);
                n.fireTimeMillis = Arg::Long(a, 4, m);
                // Checked before an id is used up or anything is stored, so a refused post leaves
                // no trace.
                bool known = std::any_of(channels.begin(), channels.end(),
                                         [&](const Channel& c) { return c.id == n.channel; });
                if (!known)
                  throw Engine::JavaException(
                      "java.lang.IllegalArgumentException: no notification channel " + n.channel);
                n.id = nextNotification_++;
                notifications.push_back(n);
                // A reminder for later is not news yet: it shows when it fires.
                PresentDue();
                // Returned from the local copy, which stays valid even if the presenter has just
                // cancelled everything.
                return n.id;
              })
      .Static("cancelAll",
              [this](const JavaArgs&) -> JavaValue {
                // Channels and the id counter stay, so posting can go on at once and ids aren't
                // reused until ResetRecords.
                notifications.clear();
                ++cancelAlls;
                return {};
              })
      .Static("pendingCount", [this](const JavaArgs&) -> JavaValue {
        return static_cast<int32_t>(notifications.size());
      });
  Bridge::RegisterClass(kNotificationsClass, notes);
}

}  // namespace Sim
