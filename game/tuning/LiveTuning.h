#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame/Base.h"

namespace Zel {

// Live tuning for designers: in debug mode the game polls the game server's folder stamp and,
// when the folder changed, downloads the game configuration again and puts it in place, then
// fetches the remote configuration values again and lets the services read them anew, logging
// each value that changed. Race code reads configuration on use, so the new values play from the
// next race; what arrives during a race waits for the race to end.
class LiveTuning : public Lumora::Base {
 public:
  // Seconds of real time between polls of the server (tests shorten it).
  static inline double pollSeconds = 2.0;
  static constexpr int kRequestTimeout = 3;
  // An SDK that never answers a re-fetch holds the polling up no longer than this.
  static constexpr double kRefetchSeconds = 15.0;

  // Registers the start-up hook that follows the debug-mode switch.
  static void RegisterStartupHooks();
  // Creates the hidden "LiveTuning" service object, or removes it.
  static void SetRunning(bool on);
  static LiveTuning* Instance();

  // "gameplay.combo.speed: 1 -> 2" for every leaf that differs (arrays compare whole).
  static std::vector<std::string> Differences(const nlohmann::json& before,
                                              const nlohmann::json& after);
  // The server's stamp address: the scheme, host and port of the configuration address.
  static std::string StampUrl(const std::string& configBase);

  // Applies a configuration text now (or when the race in progress ends). Returns the changes.
  std::vector<std::string> Offer(const std::string& text);
  // What the remote values feed, as one JSON object: the services' and the game's dynamic
  // models and the connectivity popup's level.
  static nlohmann::json RemoteFedValues();

  void OnFrame() override;
  void OnDestroy() override;

 private:
  void Poll();
  void Download();
  bool RaceInProgress() const;
  void ApplyPending();
  void Refetch();
  void RenewRemote();

  double nextPoll_ = 0;
  bool busy_ = false;
  std::string stamp_;
  std::string pending_;
  bool hasPending_ = false;
  // The services read the remote values again at the next frame outside a race.
  bool remotePending_ = false;
  bool remoteFetched_ = false;
  uint64_t refetch_ = 0;  // the re-fetch awaited, 0 for none
  double refetchDeadline_ = 0;
};

}  // namespace Zel
