#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/FieldVisitor.h"

namespace Sim {

// How one ad type of the stand-in SDK behaves. Times are seconds of real time; a negative time
// means the SDK never answers.
struct AdSettings {
  double fillRate = 1;     // chance that a load fills
  double loadSeconds = 1;  // latency of a load's answer
  // How a shown ad ends: "watched" (to the end), "closed" (closed early) or "failed" (to show).
  // In a window the player ends it instead, with the panel's countdown and close button.
  std::string outcome = "watched";
  double showSeconds = 3;        // a watched ad's length
  double closeEarlySeconds = 1;  // when a "closed" ad is closed
  ZEL_RECORD(AdSettings, fillRate, loadSeconds, outcome, showSeconds, closeEarlySeconds)
};

struct RemoteConfigSettings {
  // Key → value. Strings are handed out as they are, other JSON values as their JSON text.
  nlohmann::json values = nlohmann::json::object();
  // When set, a fetch GETs this address (the game server) for a JSON object of values instead.
  std::string url;
  int failFirst = 0;  // this many fetches fail before one succeeds
  double fetchSeconds = 0.5;
  // Bounds of a fetch from url: reaching the server, the whole answer (wall clock), its size.
  // The analytics facade fetches up to five times, so a silent server costs five bounds.
  double connectTimeoutSeconds = 2;
  double timeoutSeconds = 2;
  size_t maxBytes = size_t{1} << 20;
  ZEL_RECORD(RemoteConfigSettings, values, url, failFirst, fetchSeconds, connectTimeoutSeconds,
             timeoutSeconds, maxBytes)
};

struct CloudSettings {
  bool signIn = true;  // the sign-in result
  double signInSeconds = 0.5;
  double loadSeconds = 0.5;
  double saveSeconds = 0.5;
  bool saveResult = true;
  ZEL_RECORD(CloudSettings, signIn, signInSeconds, loadSeconds, saveSeconds, saveResult)
};

struct DeviceSettings {
  int sdkInt = 33;
  bool hasVibrator = true;
  bool hasAmplitudeControl = true;
  ZEL_RECORD(DeviceSettings, sdkInt, hasVibrator, hasAmplitudeControl)
};

// A change of the phone's network, this many seconds after the phone starts (the clock of its
// answers: real time, or the virtual clock of a fast run).
struct NetworkChange {
  double after = 0;
  bool network = true;
  ZEL_RECORD(NetworkChange, after, network)
};

// The stand-in phone's settings: `--sim FILE` (JSON; members left out keep these defaults; sim/
// examples/ has a few).
struct SimSettings {
  bool network = true;  // at start
  // Later changes, for example offline at start and back online after 5 s.
  std::vector<NetworkChange> networkSchedule;
  uint64_t seed = 1;  // fill-rate draws; the run's --seed wins when given
  AdSettings interstitial;
  AdSettings rewarded{1, 1, "watched", 5, 1};
  AdSettings banner;
  RemoteConfigSettings remoteConfig;
  CloudSettings cloud;
  DeviceSettings device;
  bool analyticsDebug = false;  // also print each analytics call to stderr
  ZEL_RECORD(SimSettings, network, networkSchedule, seed, interstitial, rewarded, banner,
             remoteConfig, cloud, device, analyticsDebug)

  // Reads a settings file; on failure the error is returned and settings are left as they were.
  static std::string Load(const std::string& path, SimSettings& settings);
};

}  // namespace Sim
