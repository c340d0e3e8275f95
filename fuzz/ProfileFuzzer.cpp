// The profile text as it comes from the local file or the cloud, read into the game's record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Json.h"
#include "game/data/profile/ProfileModel.h"
#include "services/profile/ProfileSteps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    Engine::Log::SetStderr(false);  // millions of refused inputs say so
    Engine::Log::SetStackTraces(false);
    return true;
  }();
  (void)quiet;
  static const bool installed = [] {
    Infrastructure::Profile::SetDataType<Zel::ProfileModel>();
    return true;
  }();
  (void)installed;
  std::string error;
  auto record = Infrastructure::ProfileSteps::Parse(
      std::string(reinterpret_cast<const char*>(data), size), &error);
  if (record) {
    // What was read can be written and read back.
    nlohmann::json j;
    record->WriteJson(j);
    auto again = Infrastructure::ProfileSteps::Parse(Engine::Json::Dump(j), &error);
    if (!again) __builtin_trap();
  }
  return 0;
}
