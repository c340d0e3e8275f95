#pragma once
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/bridge/JavaInstance.h"
#include "sim/SimSettings.h"

namespace Sim {

// The stand-in SDK's "remoteConfig" object. A fetch answers after its latency with the values of
// the settings, or GETs them from the game server on a thread of its own (the answer then comes
// from that thread, as a real SDK's does); the first failFirst fetches fail. Values read by
// getRemoteConfigValue are those of the last successful fetch.
class MorvelRemoteConfig : public Engine::JavaInstance {
 public:
  explicit MorvelRemoteConfig(const SimSettings& settings) : settings_(settings) {}
  ~MorvelRemoteConfig() override;
  std::string ClassName() const override { return "co.ovaworks.morvel.RemoteConfig"; }
  Engine::JavaValue Call(const std::string& method, const Engine::JavaArgs& args) override;

  int Fetches() const { return fetches_; }
  // Waits for a server fetch in flight (tests).
  void JoinFetch();

 private:
  void Fetched(const nlohmann::json& values);
  const SimSettings& settings_;
  int fetches_ = 0;
  std::mutex mutex_;
  nlohmann::json values_ = nlohmann::json::object();
  std::thread thread_;
};

}  // namespace Sim
