// A prefab or scene file: parsed, built into live objects with their components' fields, and
// destroyed again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/EngineRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = [] {
    Engine::Log::SetStderr(false);  // millions of refused inputs say so
    Engine::Log::SetStackTraces(false);
    Engine::RegisterEngineLayer();
    Engine::EngineLoop::Get().Reset();
    return true;
  }();
  (void)installed;
  Engine::JsonResult parsed =
      Engine::Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.Ok()) return 0;
  std::string error;
  auto prefab = Engine::Prefab::FromJson(parsed.value, error);
  if (!prefab) return 0;
  try {
    prefab->InstantiateAll();
  } catch (const std::exception&) {
    // A loader error that escapes is a finding only when it is not an ordinary exception.
  }
  Engine::World::Get().Clear();
  return 0;
}
