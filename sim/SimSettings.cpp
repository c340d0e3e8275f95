/*
 * Reads the whole settings file into memory and parses it as JSON over the caller's settings,
 * limited to 4 MiB and a depth of 32.
 */
#include "sim/SimSettings.h"

#include <fstream>
#include <sstream>

#include "engine/reflect/Json.h"

namespace Sim {

std::string SimSettings::Load(const std::string& path, SimSettings& settings) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "can't open " + path;
  std::ostringstream text;
  text << in.rdbuf();
  Engine::JsonLimits limits;
  limits.maxBytes = 4 * 1024 * 1024;
  limits.maxDepth = 32;
  return Engine::Json::ReadInto(text.str(), settings, limits);
}

}  // namespace Sim
