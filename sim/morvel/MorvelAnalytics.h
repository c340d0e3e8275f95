#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bridge/JavaInstance.h"
#include "sim/SimSettings.h"

namespace Sim {

// The stand-in SDK's "analytics" object: every call is appended as a JSON line to
// DATA/sim/analytics.jsonl (and printed to stderr with analytics debugging on).
class MorvelAnalytics : public Engine::JavaInstance {
 public:
  explicit MorvelAnalytics(const SimSettings& settings) : settings_(settings) {}
  std::string ClassName() const override { return "co.ovaworks.morvel.Analytics"; }
  Engine::JavaValue Call(const std::string& method, const Engine::JavaArgs& args) override;

  // Every call so far, as written to the file: {"event": method, "args": {...}}.
  std::vector<nlohmann::json> events;

 private:
  void Append(nlohmann::json line);
  const SimSettings& settings_;
};

}  // namespace Sim
