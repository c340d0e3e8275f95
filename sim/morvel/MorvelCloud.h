#pragma once
#include <map>
#include <string>

#include "engine/bridge/JavaInstance.h"
#include "engine/core/EngineLoop.h"
#include "sim/SimSettings.h"

namespace Sim {

// The stand-in SDK's "playServices" object: sign-in, and save files kept in DATA/sim/cloud/
// (in memory when no data folder is known). Each answer comes after its latency, or never.
// A save handed over is the service's from then on: one still on its way when the game quits
// lands at the quit, as the real service keeps uploading after the game has gone.
class MorvelCloud : public Engine::JavaInstance, public Engine::Subsystem {
 public:
  explicit MorvelCloud(const SimSettings& settings);
  ~MorvelCloud() override;
  std::string ClassName() const override { return "co.ovaworks.morvel.PlayServices"; }
  Engine::JavaValue Call(const std::string& method, const Engine::JavaArgs& args) override;

  bool signedIn = false;
  int loads = 0;
  int saves = 0;
  // A save file's content, read from where the cloud keeps it; empty when there is none.
  std::string Read(const std::string& name) const;
  bool Write(const std::string& name, const std::string& data);
  // Lands every save still on its way (the game quits); each answer is dropped.
  void Flush();
  size_t PendingSaves() const { return pending_.size(); }
  void OnQuit() override { Flush(); }

 private:
  // The save's outcome as the service decides it when it lands; writes it when it succeeds.
  bool Land(const std::string& name, uint64_t id, const std::string& data);

  const SimSettings& settings_;
  std::map<std::string, std::string> memory_;
  // Saves handed over and not landed yet, by save name and order: the newest of a name wins.
  std::map<std::string, std::pair<uint64_t, std::string>> pending_;
  uint64_t nextSave_ = 0;
  // The newest save landed by name: an older one arriving later does not go over it.
  std::map<std::string, uint64_t> landed_;
};

}  // namespace Sim
