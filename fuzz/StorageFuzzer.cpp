// A stored object file as found on the device: scrambled bytes read back through the typed and
// the untyped readers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "frame/CryptoFloat.h"
#include "frame/CryptoInt.h"
#include "frame/StorageEx.h"

namespace {
struct Stored {
  Lumora::CryptoInt count = 0;
  Lumora::CryptoFloat scroll = 0.0f;
  int64_t time = 0;
  uint8_t small = 0;
  std::vector<int32_t> ids;
  std::string name;
  ZEL_RECORD(Stored, count, scroll, time, small, ids, name)
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    // In memory when the system has it: a file is written and read for every input.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    auto dir = base / ("zel-fuzz-storage-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Engine::RunOptions::Current().dataDir = dir.string();
    Engine::Log::SetStderr(false);  // millions of refused inputs say so
    Engine::Log::SetStackTraces(false);
    return dir;
  }();
  const std::string key = "Fuzz.Data";
  {
    std::ofstream out(folder / Lumora::StorageEx::FileNameOf(key),
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Stored typed = Lumora::StorageEx::GetObject<Stored>(key, Stored{});
  Stored plain = Lumora::StorageEx::GetObject(key, Lumora::TypeOf<Stored>, Stored{});
  (void)typed.count.Value();
  (void)plain.scroll.Value();
  return 0;
}
