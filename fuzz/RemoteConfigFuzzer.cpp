// The configuration texts the game server and the SDK's remote values deliver: the services
// configuration and the game configuration.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/reflect/Json.h"
#include "game/data/model/DynamicModel.h"
#include "services/config/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    Engine::Log::SetStderr(false);  // millions of refused inputs say so
    Engine::Log::SetStackTraces(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Infrastructure::Config::DynamicModel services;
  (void)Engine::Json::ReadInto(text, services);
  Zel::Model::DynamicModel game;
  (void)Engine::Json::ReadInto(text, game);
  return 0;
}
