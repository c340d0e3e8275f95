#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/bridge/JavaInstance.h"
#include "engine/net/HttpTransfer.h"
#include "sim/SimSettings.h"

namespace Sim {

// The stand-in SDK's "remoteConfig" object. A fetch answers after its latency with the values of
// the settings, or GETs them from the game server through the engine's HTTP client, bounded in
// connect time, total wall time and size by the settings; the first failFirst fetches fail.
// Values read by getRemoteConfigValue are those of the last successful fetch. A fetch in flight
// is dropped when the object goes or the game quits; it never holds the quit up.
class MorvelRemoteConfig : public Engine::JavaInstance {
 public:
  explicit MorvelRemoteConfig(const SimSettings& settings) : settings_(settings) {}
  ~MorvelRemoteConfig() override;
  std::string ClassName() const override { return "co.ovaworks.morvel.RemoteConfig"; }
  Engine::JavaValue Call(const std::string& method, const Engine::JavaArgs& args) override;

  int Fetches() const { return fetches_; }
  // A server fetch has not answered yet.
  bool FetchInFlight() const;
  // Drops a server fetch in flight: it never answers.
  void CancelFetch();

 private:
  void Fetched(const nlohmann::json& values);
  void Download(const std::string& url);
  const SimSettings& settings_;
  int fetches_ = 0;
  nlohmann::json values_ = nlohmann::json::object();
  std::shared_ptr<Engine::HttpTransfer> transfer_;
};

}  // namespace Sim
