#pragma once
#include <map>
#include <string>

#include "engine/bridge/JavaInstance.h"
#include "sim/SimSettings.h"

namespace Sim {

// The stand-in SDK's "playServices" object: sign-in, and save files kept in DATA/sim/cloud/
// (in memory when no data folder is known). Each answer comes after its latency, or never.
class MorvelCloud : public Engine::JavaInstance {
 public:
  explicit MorvelCloud(const SimSettings& settings) : settings_(settings) {}
  std::string ClassName() const override { return "co.ovaworks.morvel.PlayServices"; }
  Engine::JavaValue Call(const std::string& method, const Engine::JavaArgs& args) override;

  bool signedIn = false;
  int loads = 0;
  int saves = 0;
  // A save file's content, read from where the cloud keeps it; empty when there is none.
  std::string Read(const std::string& name) const;
  bool Write(const std::string& name, const std::string& data);

 private:
  const SimSettings& settings_;
  std::map<std::string, std::string> memory_;
};

}  // namespace Sim
